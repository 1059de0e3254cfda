/*
 * Turns a node ID into a series and level through one table of first IDs, and back, then hands
 * that pair to the series functions for score, room and points.
 */
#include "worlds/node_rule.h"

#include <array>

namespace velmo::worlds {

namespace {

// The series follow each other: treble 1..113, bass 114..226, alto 227..339, rhythm 340..350.
constexpr std::array<NodeSeriesRow, 4> kNodeSeries = {{
    {Series::Treble, 1, true, true},
    {Series::Bass, 1 + kLevels, false, false},
    {Series::Alto, 1 + 2 * kLevels, false, false},
    {Series::Rhythm, 1 + 3 * kLevels, true, true},
}};

}  // namespace

std::optional<NodeLevel> node_level(int id) {
  for (const NodeSeriesRow& r : kNodeSeries) {
    const int level = id - r.first_id + 1;
    if (level >= 1 && level <= series(r.series).levels) return NodeLevel{&r, level};
  }
  return std::nullopt;
}

// Indexes by the enum value, so the table rows must keep the order of Series; bass level 57 gives
// 114 + 57 - 1 = 170.
int node_id(Series s, int level) { return kNodeSeries[int(s)].first_id + level - 1; }

double& level_score(SharedState& s, const NodeLevel& n) { return score(s, n.series(), n.level); }

std::string level_room(const NodeLevel& n) { return level_room_name(n.series(), n.level); }

int points_tier(const NodeLevel& n) { return velmo::points_tier(n.series(), n.level); }

}  // namespace velmo::worlds
