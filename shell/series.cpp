/*
 * Keeps one table row per level series and derives from it where a series' scores and current
 * level sit in the shared state, how its rooms are named and which levels exist. series() picks
 * the row, and the score and room-name functions build on it. The table is constant, so the only
 * thing callers can change through here is the shared state they pass in.
 */
#include "shell/series.h"

#include <algorithm>
#include <cmath>

namespace velmo {

namespace {

// Rows must stand in the order of the Series enum, because series() indexes by its value. Treble
// and rhythm share the section "dato3"; their different key prefixes keep the scores apart.
const std::array<SeriesRow, 4> kSeries = {{
    {Series::Treble, kLevels, &SharedState::nivel, "nivel", [](SharedState& s) { return s.sol.data(); }, "sol",
     "Level", "roomResultado", "objResultado", {"MundosSol", "MundosSol2"}, "dato3", "sol", "objLevelSol",
     "objBotonVolverMenuSol", "objBotonResultadosSol", "objMenusMundosSol"},
    {Series::Bass, kLevels, &SharedState::nivelF, "nivelF", [](SharedState& s) { return s.Fa.data(); }, "Fa",
     "LevelF", "roomResultadosF", "objResultadoF", {"MundosFa", "MundosFa2"}, "dato4", "fa", "objLevelFa",
     "objBotonVolverMenuFa", "objBotonResultadosFa", "objMenuMundosFa"},
    {Series::Alto, kLevels, &SharedState::nivelC, "nivelC", [](SharedState& s) { return s.do_.data(); }, "do",
     "LevelC", "roomResultadosC", "objResultadosC", {"MundosDo", "MundosDo2"}, "dato5", "do", "objLevelDo",
     "objBotonVolverMenuDo", "objBotonResultadosDo", "objMenuMundosDo"},
    {Series::Rhythm, kLessons, &SharedState::nivelR, "nivelR", [](SharedState& s) { return s.rit.data(); }, "rit",
     "Ritmica", "roomResultadoRitmica", "objResultadosRitmica", {"MundoRitmica", nullptr}, "dato3", "rit",
     "objLevelRit", "objBotonVolverMenuRit", "objBotonResultadosRit", nullptr},
}};

struct TierRow {
  int last_level;  // the tier runs from the previous row's last level + 1 up to this one
  int points;
};
constexpr TierRow kTiers[] = {{10, 40}, {30, 60}, {50, 80}, {80, 100}, {kLevels, 200}};

}  // namespace

const SeriesRow& series(Series s) { return kSeries[int(s)]; }
const std::array<SeriesRow, 4>& all_series() { return kSeries; }

// There is no bounds check: n must lie between 0 and the row's levels.
double& score(SharedState& s, Series which, int n) { return series(which).scores(s)[n]; }

std::string level_room_name(Series s, int level) { return series(s).room_prefix + std::to_string(level); }

int nearest_level(const SeriesRow& row, const SharedState& s) {
  const double v = s.*row.level;
  // NaN would pass through the clamp, and converting it to int is undefined. Clamping before the
  // conversion also tames huge values: in a clef, 2.5 gives 3 and 500 gives 113.
  if (std::isnan(v)) return 1;
  return int(std::clamp(std::round(v), 1.0, double(row.levels)));
}

// The first row that reaches the level wins: 31 passes over 10 and 30, stops at 50 and gives 80.
int clef_points_tier(int level) {
  for (const TierRow& t : kTiers)
    if (level <= t.last_level) return t.points;
  return kTiers[std::size(kTiers) - 1].points;
}

int points_tier(Series s, int level) { return s == Series::Rhythm ? kLessonTier : clef_points_tier(level); }

int level_of_room(Series s, const std::string& room) {
  const std::string prefix = series(s).room_prefix;
  if (room.size() <= prefix.size() || room.compare(0, prefix.size(), prefix) != 0) return 0;
  const std::string digits = room.substr(prefix.size());
  // Three digits at most, so std::stoi cannot overflow.
  if (digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  const int n = std::stoi(digits);
  // Decimal without leading zeros, so "Level012" and "LevelF1" are no treble rooms.
  return n >= 1 && n <= series(s).levels && level_room_name(s, n) == room ? n : 0;
}

}  // namespace velmo
