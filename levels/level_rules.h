#pragma once
// What the level number decides, the same in the three clefs: how many notes, the pass mark, the answer window.
#include "shell/series.h"

namespace velmo::levels {

// The `contador` at which an attempt ends: the presentation after the last judged note (the points tier
// is the number of notes judged).
inline int end_count(int level) { return clef_points_tier(level) + 1; }
inline int pass_mark(int level) { return clef_points_tier(level) - 5; }

struct AnswerWindow {
  int last_level;  // the tier runs from the previous row's last level + 1 up to this one
  int timer;       // the controller's countdown timer that closes it (1..4)
  double seconds;
};
const AnswerWindow& answer_window(int level);

}  // namespace velmo::levels
