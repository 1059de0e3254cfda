#pragma once
// The save file "estadisticas.ini": every section and key the game writes or reads back, in one place.
// Every writer opens the file, writes its keys and closes it within one handler.
#include "runtime/game.h"
#include "shell/series.h"

namespace velmo::save {

inline constexpr const char* kFile = "estadisticas.ini";
inline constexpr const char* kPlayer = "dato1";  // name, total score and the level-end record

// The level-end record of an attempt at `level` of the series: its level key, then "Score", then "marcador".
void write_level_end(rt::Game& game, Series s, int level);

}  // namespace velmo::save
