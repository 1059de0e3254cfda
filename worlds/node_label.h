#pragma once
// The label a level node draws under its sprite: the level number, the level score and "/" + the
// level's points tier.
#include "runtime/canvas.h"
#include "shell/state.h"

namespace velmo::worlds {

// Draws the label of node `id` standing at (x, y), from the level scores of `s`. Sets the alignment
// and every colour and font it relies on; an ID outside 1..350 draws nothing and leaves the font alone.
void draw_node_label(rt::Canvas& c, int id, double x, double y, SharedState& s);

}  // namespace velmo::worlds
