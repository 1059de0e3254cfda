#pragma once
// Where the piano reaches the game's shared state.
#include "runtime/instance.h"
#include "shell/state.h"

namespace velmo::piano {

inline SharedState& shared(const rt::Instance&) { return state(); }

}  // namespace velmo::piano
