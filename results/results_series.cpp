/*
 * Maps each level series to the names its results screen works with, and reaches the series' level
 * number and scores through text keys in the shared state table. The lookups take one row, so
 * nothing here branches on the series.
 */
#include "results/results_series.h"

#include <algorithm>
#include <cmath>

#include "shell/state.h"
#include "shell/state_table.h"

namespace velmo::results {

namespace {

constexpr std::array<ResultsSeries, 4> kSeries = {{
    {"objResultado", "roomResultado", "nivel", "Level", "MundosSol", &save::kTreble, "objBotonResultadosSol",
     "objLevelSol", "objBotonVolverMenuSol", 10, false},
    {"objResultadoF", "roomResultadosF", "nivelF", "LevelF", "MundosFa", &save::kBass, "objBotonResultadosFa",
     "objLevelFa", "objBotonVolverMenuFa", 10, false},
    {"objResultadosC", "roomResultadosC", "nivelC", "LevelC", "MundosDo", &save::kAlto, "objBotonResultadosDo",
     "objLevelDo", "objBotonVolverMenuDo", 0, false},
    {"objResultadosRitmica", "roomResultadoRitmica", "nivelR", "Ritmica", "MundoRitmica", &save::kRhythm,
     "objBotonResultadosRit", "objLevelRit", "objBotonVolverMenuRit", 10, true},
}};

}  // namespace

const std::array<ResultsSeries, 4>& all_series() { return kSeries; }

double current_level(const ResultsSeries& s) { return *state_table().real(s.level_global); }

int nearest_level(const ResultsSeries& s) {
  const double v = current_level(s);
  // Tested before the clamp, because a NaN would pass through it and has no defined conversion to
  // int. Of finite values, 2.5 rounds to 3, while 0.4 rounds to 0 and is raised to 1.
  if (!std::isfinite(v)) return 1;
  return int(std::clamp(std::round(v), 1.0, double(s.save->count)));
}

double* level_score(const ResultsSeries& s, int n) {
  if (n < 1 || n > s.save->count) return nullptr;
  return state_table().real(s.save->family + std::to_string(n));
}

void reset_counters() {
  // EndMarker judges a rhythm lesson only at exactly 40, which its 40 symbols reach only from 0.
  state().contador = 0;
  state().marcador = 0;
}

}  // namespace velmo::results
