#pragma once
// The world maps. For now each page is a stand-in that shows its name and its way on and back.
#include <vector>

#include "runtime/game.h"

namespace velmo::worlds {

void register_types(rt::Game& game);
// MundosSol, MundosSol2, MundosFa, MundosFa2, MundosDo, MundosDo2, MundoRitmica, in room order.
std::vector<rt::RoomDef> world_rooms();

}  // namespace velmo::worlds
