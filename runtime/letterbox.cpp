#include "runtime/letterbox.h"

#include <algorithm>
#include <cmath>

namespace rt {

Letterbox fit_letterbox(int window_w, int window_h, int room_w, int room_h) {
  if (window_w <= 0 || window_h <= 0 || room_w <= 0 || room_h <= 0) return {};
  Letterbox b;
  b.scale = std::min(double(window_w) / room_w, double(window_h) / room_h);
  // The fitting side fills the window exactly; the other rounds to whole pixels and never overflows.
  b.w = std::min(window_w, int(std::lround(room_w * b.scale)));
  b.h = std::min(window_h, int(std::lround(room_h * b.scale)));
  b.x = (window_w - b.w) / 2;
  b.y = (window_h - b.h) / 2;
  return b;
}

std::optional<std::pair<double, double>> window_to_room(const Letterbox& box, double window_x, double window_y) {
  if (box.scale <= 0) return std::nullopt;
  double dx = window_x - box.x, dy = window_y - box.y;
  if (dx < 0 || dy < 0 || dx >= box.w || dy >= box.h) return std::nullopt;
  return std::pair{dx / box.scale, dy / box.scale};
}

}  // namespace rt
