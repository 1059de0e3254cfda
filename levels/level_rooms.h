#pragma once
// The note-reading levels: object types and the 339 level rooms.
#include "runtime/game.h"
#include "shell/series.h"

namespace velmo::levels {

// The room of level `level` (1..113) of series `s`.
rt::RoomDef make_level_room(Series s, int level);
void register_types(rt::Game& game);

}  // namespace velmo::levels
