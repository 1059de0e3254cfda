#pragma once
// The point star objEstrella, the fail star objEstrellaFail, the star slots objEstrellabloc(2,3) and the
// lit star slot objEstrellaMundos.
#include <array>

#include "runtime/instance.h"
#include "shell/series.h"

namespace velmo {

// Where a point or fail star appears.
constexpr double kStarX = 840, kStarY = 60;

// A point or fail star: it leaves (840,60) and is gone a quarter of a second later.
struct PassingStarRow {
  const char* type;
  const char* sprite;
  double speed, direction;
  bool fades;
};
const std::array<PassingStarRow, 2>& passing_star_rows();

class PassingStar : public rt::Instance {
 public:
  explicit PassingStar(const PassingStarRow& row) : row_(row) {}
  void on_create() override;
  void on_step() override;
  void on_timer(int index) override;

 private:
  const PassingStarRow& row_;
};

struct StarSlotRow {
  const char* type;
  double x, y;
  int below_tier;  // lights at the points tier minus this
};
const std::array<StarSlotRow, 3>& star_slot_rows();

class StarSlot : public rt::Instance {
 public:
  explicit StarSlot(const StarSlotRow& row) : row_(row) {}
  // The series being played, set by the level controller that made the slot; null in a rhythm lesson
  // or drill, whose tier is always the lesson tier.
  const SeriesRow* series = nullptr;
  int threshold() const;

  void on_create() override;
  void on_step() override;

 private:
  const StarSlotRow& row_;
};

class LitStarSlot : public rt::Instance {
 public:
  void on_create() override;
};

void register_star_types(rt::Game& game);

}  // namespace velmo
