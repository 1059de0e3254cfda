#pragma once
// "estadisticas.ini": its sections and keys, the series save that the results buttons run, and the load
// of "CARGAR". Every writer and the loader go through the shared state's name table, so they share one
// schema: key "fa12" of "dato4" is the global `Fa12`, whoever reads or writes it.
#include <string>

#include "runtime/storage.h"
#include "shell/state_table.h"

namespace velmo::save {

inline const std::string kFileName = "estadisticas.ini";

// The level scores of one level series in the file.
struct SeriesKeys {
  const char* section;     // "dato3"
  const char* key_prefix;  // key N is the prefix followed by N: "fa12"
  const char* family;      // global N is the family followed by N: "Fa12"
  int count;               // levels 1..count
};

inline constexpr SeriesKeys kTreble{"dato3", "sol", "sol", 113};
inline constexpr SeriesKeys kBass{"dato4", "fa", "Fa", 113};
inline constexpr SeriesKeys kAlto{"dato5", "do", "do", 113};
inline constexpr SeriesKeys kRhythm{"dato3", "rit", "rit", 11};

// Closes the file. A save that cannot be written leaves the game running and the scores in memory; one
// line on standard error says so, so the loss is not silent. True when the file was written.
bool close_or_warn(rt::IniFile& file);

// The series save: every level score of the series, level 1 up, within one opening and closing.
void save_series(rt::FileStore& store, const SharedStateTable& state, const SeriesKeys& series);

// The first half of the load, only when the file is there: the name, the avatar, then the total score.
void load_player(rt::FileStore& store, SharedStateTable& state);
// The second half, file or not: the treble, alto, bass and rhythm scores, each in its own opening.
void load_level_scores(rt::FileStore& store, SharedStateTable& state);

}  // namespace velmo::save
