#pragma once
// The game context: the shared state of one game and the name table over it. The installing code creates
// one for each Game; instances reach theirs through their game.
#include "runtime/game.h"
#include "shell/state.h"
#include "shell/state_table.h"

namespace velmo {

class GameContext : public rt::Context {
 public:
  SharedState state;
  SharedStateTable table{state};
  // Set by "NUEVO": the save file still holds the player before, to be kept whole at the next write.
  bool keep_copy_before_write = false;

  rt::StateTable& names() override { return table; }
};

// The context of a game that was installed with one.
GameContext& context(const rt::Game& g);
inline SharedState& shared(const rt::Game& g) { return context(g).state; }
inline SharedState& shared(const rt::Instance& i) { return shared(i.game()); }

}  // namespace velmo
