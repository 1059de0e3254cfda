#pragma once
// The shared state as the rhythm objects reach it: through their game.
#include "runtime/game.h"
#include "shell/state.h"

namespace velmo {

inline SharedState& shared(const rt::Game&) { return state(); }
inline SharedState& shared(const rt::Instance&) { return state(); }

}  // namespace velmo
