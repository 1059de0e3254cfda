/*
 * Creates the single shared state on first call, then returns it.
 */
#include "shell/state.h"

namespace velmo {

SharedState& state() {
  static SharedState s;
  return s;
}

}  // namespace velmo
