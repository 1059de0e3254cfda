#include "levels/stars.h"

#include <algorithm>

#include "levels/level_rules.h"
#include "runtime/game.h"

namespace velmo::levels {

namespace {

constexpr int kStarDepth = -30;  // over the HUD and the slots
constexpr int kSlotDepth = -20;
constexpr int kLessonTier = 40;
// A quarter of a second: 15 frames at 60 fps (rounded half away from zero where it is not whole).
constexpr double kStarLife = 0.25;

constexpr std::array<StarSlotRow, 3> kSlots = {{
    {"objEstrellabloc", 780, 25, 5},
    {"objEstrellabloc2", 830, 15, 3},
    {"objEstrellabloc3", 880, 25, 0},
}};

}  // namespace

const std::array<StarSlotRow, 3>& star_slot_rows() { return kSlots; }

// ---- point star: rises from the HUD into the star slots ----

void PointStar::on_create() {
  depth = kStarDepth;
  set_sprite("sprEstrella");
  timer[0] = game().frames(kStarLife);
  speed = 3;
  direction = 90;
}

void PointStar::on_timer(int) { destroy(); }

// ---- fail star: sinks a little and fades, so none piles up ----

void FailStar::on_create() {
  depth = kStarDepth;
  set_sprite("sprEstrellaFail");
  timer[0] = game().frames(kStarLife);
  speed = 1;
  direction = 270;
}

void FailStar::on_step() { image_alpha = std::max(0.0, image_alpha - 1.0 / game().frames(kStarLife)); }

void FailStar::on_timer(int) { destroy(); }

// ---- star slots ----

int StarSlot::threshold() const {
  const int tier = level ? points_tier(int(state().*level)) : kLessonTier;
  return tier - row_.below_tier;
}

void StarSlot::on_create() {
  depth = kSlotDepth;
  set_sprite("sprEstrellabloc");
  image_speed = 0;
}

void StarSlot::on_step() {
  if (state().marcador < threshold()) return;
  game().mixer().play("sndCorecto", 100, false);
  game().change_type(*this, "objEstrellaMundos");
}

void LitStarSlot::on_create() {
  depth = kSlotDepth;
  set_sprite("sprEstrellaMundos");
  image_speed = 0.5;
}

}  // namespace velmo::levels
