#pragma once
#include "runtime/game.h"

namespace velmo {

// The composition root: creates the game's context (its shared state and name table), then registers
// every subsystem's object types and the rooms in the room order.
void install_game(rt::Game& game);

}  // namespace velmo
