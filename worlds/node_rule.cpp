#include "worlds/node_rule.h"

#include <array>

namespace velmo::worlds {

namespace {

constexpr std::array<NodeSeriesRow, 4> kSeries = {{
    {NodeSeries::Treble, 1, kLevels, &SharedState::nivel,
     [](SharedState& s, int l) -> double& { return s.sol[l]; }, "Level", true, true},
    {NodeSeries::Bass, 114, kLevels, &SharedState::nivelF,
     [](SharedState& s, int l) -> double& { return s.Fa[l]; }, "LevelF", false, false},
    {NodeSeries::Alto, 227, kLevels, &SharedState::nivelC,
     [](SharedState& s, int l) -> double& { return s.do_[l]; }, "LevelC", false, false},
    {NodeSeries::Rhythm, 340, kLessons, &SharedState::nivelR,
     [](SharedState& s, int l) -> double& { return s.rit[l]; }, "Ritmica", true, true},
}};

struct TierRow {
  int last_level;
  int points;
};
constexpr TierRow kTiers[] = {{10, 40}, {30, 60}, {50, 80}, {80, 100}, {113, 200}};
constexpr int kLessonTier = 40;

}  // namespace

std::optional<NodeLevel> node_level(int id) {
  for (const NodeSeriesRow& r : kSeries) {
    const int level = id - r.first_id + 1;
    if (level >= 1 && level <= r.levels) return NodeLevel{&r, level};
  }
  return std::nullopt;
}

const NodeSeriesRow& series_row(NodeSeries s) { return kSeries[int(s)]; }

int node_id(NodeSeries s, int level) { return series_row(s).first_id + level - 1; }

double& level_score(SharedState& s, const NodeLevel& n) { return n.row->score(s, n.level); }

std::string level_room(const NodeLevel& n) { return n.row->room_prefix + std::to_string(n.level); }

int points_tier(const NodeLevel& n) {
  if (n.row->series == NodeSeries::Rhythm) return kLessonTier;
  for (const TierRow& t : kTiers)
    if (n.level <= t.last_level) return t.points;
  return kTiers[std::size(kTiers) - 1].points;
}

}  // namespace velmo::worlds
