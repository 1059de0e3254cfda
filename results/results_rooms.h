#pragma once
// The results rooms of the four level series, each with the results object of its own series.
#include <vector>

#include "runtime/game.h"

namespace velmo::results {

void register_types(rt::Game& game);
// roomResultado, roomResultadosF, roomResultadosC (alto), roomResultadoRitmica.
std::vector<rt::RoomDef> results_rooms();

}  // namespace velmo::results
