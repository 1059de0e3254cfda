#pragma once
// The heads-up display of a level or lesson: "NIVEL:", "PUNTOS:" and "CUENTA:" with their values, and
// the player's name row.
#include "runtime/canvas.h"
#include "shell/state.h"

namespace velmo {

// `level` is the number after "NIVEL:"; the name's first letter stands at (name_x, 20).
void draw_level_hud(rt::Canvas& c, const SharedState& s, double level, double name_x);

}  // namespace velmo
