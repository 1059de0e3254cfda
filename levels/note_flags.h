#pragma once
// The fourteen note flags of the shared state, by name, and sets of them.
#include <cstdint>

#include "shell/state.h"

namespace velmo::levels {

enum class Flag : int { C0, A, B, C, D, E, F, G, D1, E1, F1, G1, A1, B1 };
constexpr int kFlags = 14;

using FlagSet = std::uint16_t;
constexpr FlagSet bit(Flag f) { return FlagSet(1u << int(f)); }
template <class... Fs>
constexpr FlagSet flags(Fs... fs) { return FlagSet((bit(fs) | ...)); }
constexpr FlagSet kAllFlags = FlagSet((1u << kFlags) - 1);

double& flag(SharedState& s, Flag f);
const char* flag_name(Flag f);
bool any_set(const SharedState& s, FlagSet set);
void clear(SharedState& s, FlagSet set);

}  // namespace velmo::levels
