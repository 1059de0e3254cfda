#pragma once
// The new-player path. For now: stand-in rooms whose "SEGUIR" stands for "LISTO".
#include <vector>

#include "runtime/game.h"

namespace velmo::profile {

void register_types(rt::Game& game);
// Avatar, Registro.
std::vector<rt::RoomDef> profile_rooms();

}  // namespace velmo::profile
