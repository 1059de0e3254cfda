/*
 * Downcasts a game's context unchecked, so it must be a GameContext.
 */
#include "shell/context.h"

namespace velmo {

GameContext& context(const rt::Game& g) { return static_cast<GameContext&>(g.context()); }

}  // namespace velmo
