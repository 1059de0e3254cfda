#pragma once
// The new-player path: the avatar maker and the registration screen.
#include <vector>

#include "runtime/game.h"

namespace velmo::profile {

void register_types(rt::Game& game);
// Avatar, Registro.
std::vector<rt::RoomDef> profile_rooms();

}  // namespace velmo::profile
