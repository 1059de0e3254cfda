#pragma once
// A canvas that keeps every call of the current and of the last finished frame, for tests.
#include <string>
#include <vector>

#include "runtime/canvas.h"

namespace rt {

struct DrawCall {
  enum Kind { Sprite, Text, Rect, Image } kind = Sprite;
  DrawState state;  // the drawing state at the time of the call
  std::string what;  // sprite name or text
  int frame = 0;
  double x = 0, y = 0, x2 = 0, y2 = 0;
  double xscale = 1, yscale = 1, angle = 0, alpha = 1;
  bool outline = false;
  ImageId image = -1;
};

class RecordingCanvas : public Canvas {
 public:
  void begin_frame(int room_w, int room_h) override;
  void end_frame() override;
  void sprite(const SpriteDraw& d) override;
  void text(double x, double y, const std::string& s, double angle, double scale) override;
  void rect(double x1, double y1, double x2, double y2, bool outline) override;
  void image(ImageId id, double x, double y) override;
  std::string shown_png() override;
  bool capture_png(const std::string& path) override;
  ImageId decode_png(const std::string& bytes) override;
  void free_image(ImageId id) override;
  // The start of a PNG file as far as its size: what shown_png answers, for the room's size.
  static std::string png_head(unsigned width, unsigned height);

  const std::vector<DrawCall>& last_frame() const { return shown_; }
  std::vector<DrawCall> texts(const std::string& s) const;  // calls of the last frame drawing s
  std::vector<DrawCall> sprites(const std::string& name) const;
  std::vector<std::string> captures;  // paths captured
  int frames_encoded = 0;             // shown_png calls answered
  std::string picture;                // when set, what shown_png answers
  std::vector<std::string> decoded;   // the bytes of each decode_png
  std::vector<ImageId> frees;         // images freed, as asked
  int images_held = 0;
  bool fail_capture = false;
  bool fail_load = false;  // decode_png answers -1, as for a broken file

 private:
  std::vector<DrawCall> current_, shown_;
  int width_ = 0, height_ = 0;
  int next_image_ = 1;
};

}  // namespace rt
