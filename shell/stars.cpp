#include "shell/stars.h"

#include <algorithm>

#include "runtime/game.h"
#include "shell/context.h"
#include "shell/tracks.h"

namespace velmo {

namespace {

constexpr int kStarDepth = -30;  // over the HUD and the slots
constexpr int kSlotDepth = -20;
// A quarter of a second: 15 frames at 60 fps (rounded half away from zero where it is not whole).
constexpr double kStarLife = 0.25;

constexpr std::array<StarSlotRow, 3> kSlots = {{
    {"objEstrellabloc", 780, 25, 5},
    {"objEstrellabloc2", 830, 15, 3},
    {"objEstrellabloc3", 880, 25, 0},
}};

// The point star rises into the star slots; the fail star sinks a little and fades.
constexpr std::array<PassingStarRow, 2> kPassingStars = {{
    {"objEstrella", "sprEstrella", 3, 90, false},
    {"objEstrellaFail", "sprEstrellaFail", 1, 270, true},
}};

}  // namespace

const std::array<StarSlotRow, 3>& star_slot_rows() { return kSlots; }

const std::array<PassingStarRow, 2>& passing_star_rows() { return kPassingStars; }

// ---- point and fail stars ----

void PassingStar::on_create() {
  depth = kStarDepth;
  set_sprite(row_.sprite);
  timer[0] = game().frames(kStarLife);
  speed = row_.speed;
  direction = row_.direction;
}

void PassingStar::on_step() {
  if (row_.fades) image_alpha = std::max(0.0, image_alpha - 1.0 / game().frames(kStarLife));
}

void PassingStar::on_timer(int) { destroy(); }

// ---- star slots ----

int StarSlot::threshold() const {
  const int tier = series ? points_tier(series->series, nearest_level(*series, shared(*this))) : kLessonTier;
  return tier - row_.below_tier;
}

void StarSlot::on_create() {
  depth = kSlotDepth;
  set_sprite("sprEstrellabloc");
  image_speed = 0;
}

void StarSlot::on_step() {
  if (shared(*this).marcador < threshold()) return;
  game().mixer().play("sndCorecto", kSoundPriority, false);
  game().change_type(*this, "objEstrellaMundos");
}

void LitStarSlot::on_create() {
  depth = kSlotDepth;
  set_sprite("sprEstrellaMundos");
  image_speed = 0.5;
}

void register_star_types(rt::Game& game) {
  for (const StarSlotRow& row : kSlots)
    game.register_type(row.type, [&row] { return std::make_unique<StarSlot>(row); });
  for (const PassingStarRow& row : kPassingStars)
    game.register_type(row.type, [&row] { return std::make_unique<PassingStar>(row); });
  game.register_type<LitStarSlot>("objEstrellaMundos");
}

}  // namespace velmo
