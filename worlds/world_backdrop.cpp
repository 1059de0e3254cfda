#include "worlds/world_backdrop.h"

#include <algorithm>

#include "runtime/game.h"
#include "shell/draw.h"

namespace velmo::worlds {

namespace {

// The middle of a node's disc, from the node's position.
constexpr double kNodeMidDx = 25, kNodeMidDy = 22;
// A turn of the path swings this far out beside the end of a row, clear of the nodes.
constexpr double kTurnOut = 60;

struct RoadPass {
  double half_width;
  rt::Colour colour;
};
// An edge, then the road over it, so every joint is clean.
constexpr RoadPass kRoad[] = {{12, rt::make_colour(150, 110, 60)}, {8, rt::make_colour(255, 236, 190)}};

constexpr double kHeadingX = 545, kHeadingY = 668, kSubheadingY = 718, kClefX = 330, kClefY = 700;

struct Point {
  double x, y;
};

void segment(rt::Canvas& c, Point a, Point b, double w) {
  c.rect(std::min(a.x, b.x) - w, std::min(a.y, b.y) - w, std::max(a.x, b.x) + w, std::max(a.y, b.y) + w);
}

}  // namespace

void WorldBackdrop::on_create() {
  depth = kDepth;
  set_sprite(page_.backdrop_sprite);
  clef_ = game().assets().sprite(page_.clef_sprite);
}

void WorldBackdrop::on_draw() {
  draw_self();
  draw_path();
  draw_heading();
}

void WorldBackdrop::draw_path() {
  rt::Canvas& c = canvas();
  auto mid = [&](int level) {
    auto [nx, ny] = node_place(page_, level);
    return Point{nx + kNodeMidDx, ny + kNodeMidDy};
  };
  c.set_alpha(1);
  for (const RoadPass& pass : kRoad) {
    c.set_colour(pass.colour);
    for (int level = page_.first_level; level < page_.last_level; ++level) {
      Point a = mid(level), b = mid(level + 1);
      if (a.y == b.y) {
        segment(c, a, b, pass.half_width);
        continue;
      }
      // The end of a row: out to the margin, down, and back in to the next row.
      const bool right = (level - page_.first_level) / page_.layout->per_row % 2 == 0;  // a row read left to right
      const double turn = a.x + (right ? kTurnOut : -kTurnOut);
      segment(c, a, {turn, a.y}, pass.half_width);
      segment(c, {turn, a.y}, {turn, b.y}, pass.half_width);
      segment(c, {turn, b.y}, b, pass.half_width);
    }
  }
}

void WorldBackdrop::draw_heading() {
  rt::Canvas& c = canvas();
  if (clef_) {
    rt::SpriteDraw d;
    d.sprite = clef_;
    d.x = kClefX;
    d.y = kClefY;
    c.sprite(d);
  }
  c.set_halign(rt::HAlign::Center);
  c.set_valign(rt::VAlign::Middle);
  c.set_font("fontNota");
  shadowed_text(c, kHeadingX, kHeadingY, page_.heading, 2, 2);
  c.set_font("fontMarcador");
  shadowed_text(c, kHeadingX, kSubheadingY, page_.subheading, 1, 1);
}

}  // namespace velmo::worlds
