#pragma once
// The save file "estadisticas.ini": every section and key the game writes or reads back, in one place.
// Every writer opens the file, writes its keys and closes it within one handler.
// A save that cannot be written leaves the game running and the scores in memory; the store says why in
// one line on standard error, so the loss is not silent.
// Writers and the loader reach the globals through the shared state's name table, so they share one
// schema: key "fa12" of "dato4" is the global `Fa12`, whoever reads or writes it.
#include "runtime/game.h"
#include "shell/series.h"

namespace velmo::save {

inline constexpr const char* kFile = "estadisticas.ini";
inline constexpr const char* kPlayer = "dato1";  // name, total score and the level-end record
inline constexpr const char* kAvatar = "dato2";

// The level-end record of an attempt at `level` of the series: its level key, then "Score", then "marcador".
void write_level_end(rt::Game& game, Series s, int level);

// The series save: every level score of the series, level 1 up, within one opening and closing.
void save_series(rt::Game& game, Series s);

// "CARGAR", from one reading of the file: when it is there the name, the avatar, then the total score; file
// or not, the treble, alto, bass and rhythm scores.
void load(rt::Game& game);

// The seven avatar choices into "dato2", as numbers, whatever they hold.
void write_avatar(rt::Game& game);

// A new player: the ten name slots as strings, then "nivel" and "Score" as numbers.
void write_registration(rt::Game& game);

}  // namespace velmo::save
