#pragma once
// The SDL canvas: draws the room into a room-sized target, letterboxes it into a window, keeps the last shown frame.
// A frame whose draw calls are those of the last frame drawn is neither drawn nor shown again.
#include <memory>
#include <string>
#include <vector>

#include "runtime/canvas.h"
#include "runtime/sprites.h"

struct SDL_Renderer;
struct SDL_Window;

namespace rt {

class SdlCanvas : public Canvas {
 public:
  // Offscreen: a software renderer, no video device needed.
  static std::unique_ptr<SdlCanvas> offscreen(const AssetManifest& assets, int room_w = 1024, int room_h = 768);
  // On a window; the renderer is created here and owned by the canvas: SDL's software renderer when
  // `software`, else an accelerated one (the software one when none can be made).
  static std::unique_ptr<SdlCanvas> on_window(SDL_Window* window, const AssetManifest& assets, bool software,
                                              int room_w = 1024, int room_h = 768);
  ~SdlCanvas() override;

  void begin_frame(int room_w, int room_h) override;
  void end_frame() override;
  void sprite(const SpriteDraw& d) override;
  void text(double x, double y, const std::string& s, double angle = 0, double scale = 1) override;
  void rect(double x1, double y1, double x2, double y2, bool outline = false) override;
  void image(ImageId id, double x, double y) override;
  std::string shown_png() override;
  ImageId decode_png(const std::string& bytes) override;
  void free_image(ImageId id) override;

  // The next frame is drawn and shown even if its calls are those of the last one.
  void draw_next_frame();
  // Shows the last frame in the window again (after a resize or expose); nothing offscreen or before the
  // first frame. A new frame sends only the rectangles that changed, where the renderer allows it.
  void present();
  int room_width() const;
  int room_height() const;
  int cached_texts() const;
  int cached_pictures() const;  // sprites loaded; those not drawn for two seconds go
  int turned_texts() const;  // turned copies of texts, one per angle
  long drawn_frames() const;  // frames drawn and shown; those equal to the last are not
  long drawn_pixels() const;  // of the last frame drawn: the area drawn again, where it differed from the one before
  std::string renderer_name() const;
  // The last shown frame's pixels, row by row, as colours; for tests and tools.
  std::vector<Colour> shown_frame() const;

 private:
  struct Impl;
  explicit SdlCanvas(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace rt
