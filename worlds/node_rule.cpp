#include "worlds/node_rule.h"

#include <array>

namespace velmo::worlds {

namespace {

constexpr std::array<NodeSeriesRow, 4> kNodeSeries = {{
    {Series::Treble, 1, true, true},
    {Series::Bass, 114, false, false},
    {Series::Alto, 227, false, false},
    {Series::Rhythm, 340, true, true},
}};

struct TierRow {
  int last_level;
  int points;
};
constexpr TierRow kTiers[] = {{10, 40}, {30, 60}, {50, 80}, {80, 100}, {113, 200}};
constexpr int kLessonTier = 40;

}  // namespace

std::optional<NodeLevel> node_level(int id) {
  for (const NodeSeriesRow& r : kNodeSeries) {
    const int level = id - r.first_id + 1;
    if (level >= 1 && level <= series(r.series).levels) return NodeLevel{&r, level};
  }
  return std::nullopt;
}

int node_id(Series s, int level) { return kNodeSeries[int(s)].first_id + level - 1; }

double& level_score(SharedState& s, const NodeLevel& n) { return score(s, n.series(), n.level); }

std::string level_room(const NodeLevel& n) { return level_room_name(n.series(), n.level); }

int points_tier(const NodeLevel& n) {
  if (n.series() == Series::Rhythm) return kLessonTier;
  for (const TierRow& t : kTiers)
    if (n.level <= t.last_level) return t.points;
  return kTiers[std::size(kTiers) - 1].points;
}

}  // namespace velmo::worlds
