/*
 * Maps a level to its answer window through a table of tiers.
 */
#include "levels/level_rules.h"

#include <cstddef>

namespace velmo::levels {

namespace {

constexpr AnswerWindow kWindows[] = {
    {3, 1, 3.0},   {6, 1, 2.0},  {10, 1, 1.0},  {19, 2, 3.0},        {25, 2, 2.0}, {30, 2, 1.0},
    {40, 3, 2.0},  {50, 3, 1.0}, {60, 4, 1.0},  {100, 4, 1.0 / 1.5}, {kLevels, 4, 0.5},
};

template <class Row, std::size_t N>
const Row& row_for(const Row (&rows)[N], int level) {
  // Takes the first row that reaches the level, so rows must ascend: level 12 gets {19, 2, 3.0}.
  // Levels past the end get the last row.
  for (const Row& r : rows)
    if (level <= r.last_level) return r;
  return rows[N - 1];
}

}  // namespace

const AnswerWindow& answer_window(int level) { return row_for(kWindows, level); }

}  // namespace velmo::levels
