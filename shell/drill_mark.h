#pragma once
// objFinPracticaRitmica: left behind by the rhythm drill for the rhythm results screen. A drill is no
// lesson, so its points are not stored as a lesson's score.
#include "runtime/game.h"

namespace velmo {

inline constexpr const char* kDrillMark = "objFinPracticaRitmica";

// Outlives the drill room by the one room change to the results; removes itself in the results room's
// first step.
class DrillMark : public rt::Instance {
 public:
  void on_create() override;
  void on_step() override;
};

// True in the rhythm results room when the attempt that led there was a drill.
bool drill_just_ended(const rt::Game& game);

}  // namespace velmo
