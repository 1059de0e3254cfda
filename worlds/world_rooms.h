#pragma once
// The world maps: two pages for each clef and one for the rhythm lessons, each a path of level nodes.
#include <vector>

#include "runtime/game.h"

namespace velmo::worlds {

void register_types(rt::Game& game);
// MundosSol, MundosSol2, MundosFa, MundosFa2, MundosDo, MundosDo2, MundoRitmica, in room order.
std::vector<rt::RoomDef> world_rooms();

}  // namespace velmo::worlds
