#pragma once
// A window's pixels in memory shared with its X server. A frame is shown by telling the server which
// rectangles to copy from them, without waiting for its answer: the game's thread does not sleep on the
// server once more every frame. Only where the server shares memory with the game (MIT-SHM, on this machine).
#include <SDL.h>

#include <memory>

namespace rt {

class XWindowPixels {
 public:
  // Null when the window is not on X, or its server cannot share memory with us.
  static std::unique_ptr<XWindowPixels> open(SDL_Window* window, int w, int h);
  ~XWindowPixels();
  XWindowPixels(const XWindowPixels&) = delete;
  XWindowPixels& operator=(const XWindowPixels&) = delete;

  // w x h pixels in the window's own format; the canvas draws on them.
  SDL_Surface* surface() const { return surface_; }
  // Sends these rectangles to the window.
  void show(const SDL_Rect* rects, int count);

  struct Shared;

 private:
  XWindowPixels(std::unique_ptr<Shared> shared, SDL_Surface* surface);
  std::unique_ptr<Shared> shared_;
  SDL_Surface* surface_;
};

}  // namespace rt
