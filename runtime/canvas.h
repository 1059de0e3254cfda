#pragma once
// Drawing: the shared drawing state and the calls every backend implements.
#include <string>

#include "runtime/sprites.h"
#include "runtime/value.h"

namespace rt {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// Shared by everything that draws; each drawer sets what it needs.
struct DrawState {
  Colour colour = kBlack;
  double alpha = 1.0;
  std::string font;
  HAlign halign = HAlign::Left;
  VAlign valign = VAlign::Top;
};

struct SpriteDraw {
  const SpriteInfo* sprite = nullptr;
  int frame = 0;
  double x = 0, y = 0;
  double xscale = 1, yscale = 1;
  double angle = 0;  // degrees, counter-clockwise
  double alpha = 1;
  Colour blend = kWhite;
};

using ImageId = int;  // -1: none

class Canvas {
 public:
  virtual ~Canvas() = default;
  DrawState state;

  void set_colour(Colour c) { state.colour = c; }
  void set_alpha(double a) { state.alpha = a; }
  void set_font(const std::string& f) { state.font = f; }
  void set_halign(HAlign h) { state.halign = h; }
  void set_valign(VAlign v) { state.valign = v; }

  // The colour each frame is cleared to (the room's background).
  virtual void set_background(Colour c) { background = c; }
  Colour background = kWhite;

  virtual void begin_frame(int room_w, int room_h) = 0;
  virtual void end_frame() = 0;  // the frame becomes the last shown frame

  virtual void sprite(const SpriteDraw& d) = 0;
  // Text in the current font, colour, opacity and alignment, turned by angle degrees counter-clockwise.
  virtual void text(double x, double y, const std::string& s, double angle = 0, double scale = 1) = 0;
  virtual void rect(double x1, double y1, double x2, double y2, bool outline = false) = 0;
  virtual void image(ImageId id, double x, double y) = 0;

  // The last shown frame as PNG bytes; empty when it could not be read or encoded.
  virtual std::string shown_png() = 0;
  // Screen capture of the last shown frame to a PNG file (full path), put in place in one step; false unless
  // the whole file was written.
  virtual bool capture_png(const std::string& path);
  // An image from the bytes of a PNG file; nothing but PNG is decoded. -1 when they are not one.
  virtual ImageId decode_png(const std::string& bytes) = 0;
  ImageId load_png(const std::string& path);  // the file's bytes, decoded
  virtual void free_image(ImageId id) = 0;
};

}  // namespace rt
