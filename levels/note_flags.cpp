/*
 * Ties each note flag to its double in the shared state through a table of member pointers, so
 * that one loop can test or clear a whole bit set of flags.
 */
#include "levels/note_flags.h"

namespace velmo::levels {

namespace {

// Indexed by int(Flag), like kNames, so both must keep the order of the enum.
constexpr double SharedState::* kFields[kFlags] = {
    &SharedState::C0, &SharedState::A,  &SharedState::B,  &SharedState::C,  &SharedState::D,
    &SharedState::E,  &SharedState::F,  &SharedState::G,  &SharedState::D1, &SharedState::E1,
    &SharedState::F1, &SharedState::G1, &SharedState::A1, &SharedState::B1};

constexpr const char* kNames[kFlags] = {"C0", "A", "B", "C", "D", "E", "F", "G", "D1", "E1", "F1", "G1", "A1", "B1"};

}  // namespace

double& flag(SharedState& s, Flag f) { return s.*kFields[int(f)]; }

const char* flag_name(Flag f) { return kNames[int(f)]; }

bool any_set(const SharedState& s, FlagSet set) {
  // Only an exact 1 counts as set; an empty set gives false.
  for (int i = 0; i < kFlags; ++i)
    if ((set & (1u << i)) && s.*kFields[i] == 1) return true;
  return false;
}

void clear(SharedState& s, FlagSet set) {
  for (int i = 0; i < kFlags; ++i)
    if (set & (1u << i)) s.*kFields[i] = 0;
}

}  // namespace velmo::levels
