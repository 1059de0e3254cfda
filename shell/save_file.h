#pragma once
// The save file "estadisticas.ini": every section and key the game writes or reads back, in one place.
// Every writer opens the file, writes its keys and closes it within one handler.
#include <string>

#include "runtime/game.h"
#include "shell/series.h"
#include "shell/state.h"

namespace velmo::save {

inline constexpr const char* kFile = "estadisticas.ini";
inline constexpr const char* kPlayer = "dato1";  // name, total score and the level-end record
inline constexpr const char* kAvatar = "dato2";

// The avatar's seven keys in "dato2", in the order they are written.
struct AvatarKey {
  const char* key;
  double SharedState::*part;
};
inline constexpr AvatarKey kAvatarKeys[] = {
    {"cara", &SharedState::cara},   {"ojos", &SharedState::ojos},   {"orejas", &SharedState::orejas},
    {"boca", &SharedState::boca},   {"nariz", &SharedState::nariz}, {"pelo", &SharedState::pelo},
    {"acc", &SharedState::accesorio},
};

// "nombre0".."nombre9": the key of a slot of `Nombre` in "dato1".
std::string name_key(int slot);

// The level-end record of an attempt at `level` of the series: its level key, then "Score", then "marcador".
void write_level_end(rt::Game& game, Series s, int level);

// The seven avatar choices into "dato2", as numbers, whatever they hold.
void write_avatar(rt::Game& game);

// A new player: the ten name slots as strings, then "nivel" and "Score" as numbers.
void write_registration(rt::Game& game);

}  // namespace velmo::save
