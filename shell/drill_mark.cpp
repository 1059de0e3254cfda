/*
 * Signals through mere existence: a hidden persistent instance that lasts until its first step.
 */
#include "shell/drill_mark.h"

namespace velmo {

void DrillMark::on_create() {
  persistent = true;
  visible = false;
}

void DrillMark::on_step() { destroy(); }

bool drill_just_ended(const rt::Game& game) { return game.count(kDrillMark) > 0; }

}  // namespace velmo
