#pragma once
// objLineaPiano: one step of the piano staff. Every slot holds a copy of every note flag and release
// flag; only the slot that owns a flag under the clef and mode in force shows it and clears it.
#include <array>

#include "piano/piano_notes.h"
#include "runtime/game.h"

namespace velmo::piano {

inline constexpr const char* kSlotType = "objLineaPiano";
inline constexpr const char* kSignType = "objSostenido2";
const char* note_type(NoteKind k);  // objNotaPiano1, objNotaPiano2

class PianoStaffSlot : public rt::Instance {
 public:
  static constexpr int kDepth = 50;

  int N = 0;  // the step, 1 at the bottom; set by the room
  int l = 0;  // 1 when the strip carries a staff line; set by the room
  int linea = 0;
  std::array<int, kNotes> note{};      // Do1, FaSos0, ...
  std::array<int, kNotes> released{};  // Do1D, FaSos0D, ...

  void on_create() override;
  void on_step() override;
  void on_draw() override;

 private:
  void run(const std::vector<StaffEntry>& entries);
  void show(const StaffEntry& e);
  void release(const StaffEntry& e);
  const rt::SpriteInfo* with_line_ = nullptr;
  const rt::SpriteInfo* without_line_ = nullptr;
};

// objNotaPiano1, objNotaPiano2: a note head (the second with its own short ledger line).
class PianoNoteHead : public rt::Instance {
 public:
  explicit PianoNoteHead(NoteKind k) : kind_(k) {}
  void on_create() override;

 private:
  NoteKind kind_;
};

// objSostenido2: a sharp (frame 0) or a flat (frame 1), by the mode at its creation.
class AccidentalSign : public rt::Instance {
 public:
  void on_create() override;
};

// Runs f on every staff slot of the room.
template <class F>
void for_each_slot(rt::Game& game, F f) {
  for (PianoStaffSlot* s : game.all_of<PianoStaffSlot>(kSlotType)) f(*s);
}

void register_staff_types(rt::Game& game);

}  // namespace velmo::piano
