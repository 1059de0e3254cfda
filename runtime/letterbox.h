#pragma once
// Where the room's picture sits in the window: uniformly scaled to fit, centred, bars on two sides.
#include <optional>
#include <utility>

namespace rt {

struct Letterbox {
  double scale = 0;         // window pixels per room pixel, not rounded to a whole number
  int x = 0, y = 0, w = 0, h = 0;  // the picture's rectangle in window pixels
};

// Zero sizes (a minimised window) give an empty box that nothing maps into.
Letterbox fit_letterbox(int window_w, int window_h, int room_w, int room_h);

// A window pixel in room coordinates; nullopt when it falls in a bar.
std::optional<std::pair<double, double>> window_to_room(const Letterbox& box, double window_x, double window_y);

}  // namespace rt
