#pragma once
// The note ladder shared by the three keyboards, where each clef shows each note on the staff and which
// sample it sounds there, and which key class sets which note.
#include <array>
#include <vector>

#include "shell/state.h"

namespace velmo::piano {

// From the bottom: Fa3..Si3, octave 1, octave 2; then the black keys, `Sos` naming the key just above
// the natural of that name.
enum class Note : int {
  Fa3, Sol3, La3, Si3, Do1, Re1, Mi1, Fa1, Sol1, La1, Si1, Do2, Re2, Mi2, Fa2, Sol2, La2,
  FaSos0, SolSos0, LaSos0, DoSos1, ReSos1, FaSos1, SolSos1, LaSos1, DoSos2, ReSos2, FaSos2, SolSos2,
};
constexpr int kNotes = 29;
constexpr int kSteps = 12;  // staff steps, 1 at the bottom

const char* note_flag_name(Note n);     // "Do1", "FaSos0"
bool is_black(Note n);

// A staff entry: which slot shows a note under one clef (and, for a black key, one accidental mode).
enum class NoteKind { Plain, Ledger };  // objNotaPiano1, objNotaPiano2
struct StaffEntry {
  Note note;
  int slot;  // the owning slot's step
  NoteKind kind;
  double dy;  // of the note from its slot; -10 on the slot's own step, -25 on the step above
  bool sign;  // black keys carry an accidental sign
  double sign_dx, sign_dy;
};

struct PianoClef {
  const char* name;              // "clavesol": the flag that selects this clef
  double SharedState::* flag;
  bool octave_below;             // the keys of octaves 1 and 2 read C3..B3 and C4..A4, not C4..A5
  std::vector<StaffEntry> naturals, sharps, flats;
};

// In the order a slot runs them: treble, bass, alto.
const std::array<PianoClef, 3>& piano_clefs();
const PianoClef& piano_clef(const char* name);  // by its flag's name
// The sample of the pitch the clef writes the note at: "sndDo1" (C4) on the treble staff, "sndDoGrave" (C3)
// on the bass staff.
const char* note_sound(Note n, const PianoClef& reading);

// The five key classes. A key finds its row by `T` and `N` (the end key by `T` alone).
struct KeyRow {
  int T, N;
  Note note;
};
inline constexpr const char* kBlackKeyType = "objPianoCen";
struct KeyClass {
  const char* type;    // objPianoIz, objPianoCenBlanco, objPianoDer, objPianoCen, objNotaFin
  const char* sprite;
  bool black;
  bool end_key;
  std::vector<KeyRow> rows;
};
const std::array<KeyClass, 5>& key_classes();
const KeyClass& key_class(const char* type);
// The row a key with these codes plays; null when its class has none.
const KeyRow* find_row(const KeyClass& c, int T, int N);
// A release of any key of the class sets the release flag of every note in its table.
std::vector<Note> release_list(const KeyClass& c);

}  // namespace velmo::piano
