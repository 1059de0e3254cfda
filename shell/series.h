#pragma once
// The four level series: treble, bass and alto note reading, and the rhythm lessons. Everything in which
// they differ outside the staff lives in this one table.
#include <array>
#include <string>

#include "shell/state.h"

namespace velmo {

enum class Series { Treble, Bass, Alto, Rhythm };

struct SeriesRow {
  Series series;
  int levels;                   // 113 levels, or 11 lessons
  double SharedState::* level;  // the current level of the series
  const char* level_key;        // its key in the level-end record
  double* (*scores)(SharedState&);  // the level scores, indexed by level number (0 unused)
  const char* score_name;       // the scores' global names: score_name followed by N
  const char* room_prefix;      // level room N is the prefix followed by N
  const char* results_room;
  const char* results_object;
  std::array<const char*, 2> world_pages;  // first page, second page (null when there is one)
  const char* save_section;     // where the series save writes the level scores
  const char* save_prefix;      // their keys: save_prefix followed by N ("fa12" holds Fa12)
  const char* level_list_button;     // "Niveles" on the results screen
  const char* results_menu_button;   // "MENU" on the results screen
  const char* next_or_retry_button;  // "Proximo" / "Repetir"
  const char* level_menu_button;     // "Menu" in a level (null where the series has none of its own)
};

const SeriesRow& series(Series s);
const std::array<SeriesRow, 4>& all_series();
constexpr std::array<Series, 3> kClefSeries{Series::Treble, Series::Bass, Series::Alto};

// Level score N of the series.
double& score(SharedState& s, Series series, int n);
// "Level12", "LevelF12", "LevelC12", "Ritmica3".
std::string level_room_name(Series s, int level);
// The level played for the series' current level as the shared state holds it: the nearest level of the
// series, even when the automation interface has put a fraction or a number outside its levels there.
int nearest_level(const SeriesRow& row, const SharedState& s);

// Points tiers: a level's maximum points, the notes a clef level judges and the scale of its stars.
constexpr int kLessonTier = 40;  // every rhythm lesson's
// The same in the three clefs: 40 for levels 1 to 10, 60 to 30, 80 to 50, 100 to 80, 200 to the last.
int clef_points_tier(int level);
int points_tier(Series s, int level);

// The level number of a room of the series ("LevelF12" -> 12), or 0 when the room is not one of them.
int level_of_room(Series s, const std::string& room);

}  // namespace velmo
