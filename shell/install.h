#pragma once
#include "runtime/game.h"

namespace velmo {

// Registers every object type, room (in the room order), timeline and the shared state's name table.
void install_game(rt::Game& game);

}  // namespace velmo
