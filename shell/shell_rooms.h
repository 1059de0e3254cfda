#pragma once
// The shell's own rooms and object types.
#include "runtime/game.h"

namespace velmo {

void register_shell_types(rt::Game& game);
rt::RoomDef menu_room();
rt::RoomDef seleccion_room();
// Puts the objects of the whole run first in a room, so a run started in any room has them; the engine
// never creates a persistent type a second time.
void add_run_objects(rt::RoomDef& room);

}  // namespace velmo
