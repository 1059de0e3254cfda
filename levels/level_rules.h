#pragma once
// What the level number decides, the same in the three clefs: how many notes, the pass mark, the answer window.

namespace velmo::levels {

constexpr int kFirstLevel = 1;
constexpr int kLastLevel = 113;

// The level played for a current level as the shared state holds it: a whole level of the series, even
// when the automation interface has put a fraction or a number outside 1..113 there.
int level_number(double current);

// Notes judged in a level (its maximum points).
int points_tier(int level);
// The `contador` at which an attempt ends: the presentation after the last judged note.
inline int end_count(int level) { return points_tier(level) + 1; }
inline int pass_mark(int level) { return points_tier(level) - 5; }

struct AnswerWindow {
  int last_level;  // the tier runs from the previous row's last level + 1 up to this one
  int timer;       // the controller's countdown timer that closes it (1..4)
  double seconds;
};
const AnswerWindow& answer_window(int level);

}  // namespace velmo::levels
