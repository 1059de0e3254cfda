#pragma once
// The four level series as the results screens see them: one row each, all that differs between them.
#include <array>
#include <string>

#include "shell/save_file.h"

namespace velmo::results {

struct ResultsSeries {
  const char* results_type;       // objResultado, objResultadoF, objResultadosC, objResultadosRitmica
  const char* room;               // the series' results room
  const char* level_global;       // nivel, nivelF, nivelC, nivelR
  const char* level_room_prefix;  // level room N is the prefix followed by N
  const char* world_page;         // "Niveles", and "Proximo" after the last level
  const save::SeriesKeys* save;   // section and keys of the series save; its family holds the scores
  const char* next_button;        // "Proximo" / "Repetir", at (x + 96, 460)
  const char* list_button;        // "Niveles", at (x + 400, 460)
  const char* menu_button;        // "MENU", at (x + 700, 460)
  double proximo_dx;              // the alto button's "Proximo" stands 10 px further left
  bool rhythm;                    // shown points capped at 40; missed count without the end-count offset
};

const std::array<ResultsSeries, 4>& all_series();

// The series' current level as it stands in the shared state.
double current_level(const ResultsSeries& s);
// The same as a level of the series: rounded to the nearest one that exists.
int nearest_level(const ResultsSeries& s);
// Level N's score in the shared state; null outside 1..count.
double* level_score(const ResultsSeries& s, int n);

// Both attempt counters to 0, as every results button leaves them.
void reset_counters();

}  // namespace velmo::results
