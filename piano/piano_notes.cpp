/*
 * Holds the fixed tables behind the three piano keyboards and the lookups over them. A key's class
 * and codes lead through find_row to a Note, and that Note indexes the names and samples, where
 * the clef decides between two sample columns. The clef tables say separately which staff slot
 * shows the note, once for naturals and once for each accidental mode. The Note enum joins all of
 * this, so a change to its order must be carried through here.
 */
#include "piano/piano_notes.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace velmo::piano {

namespace {

using enum Note;
constexpr NoteKind P = NoteKind::Plain;
constexpr NoteKind L = NoteKind::Ledger;

struct NoteNames {
  const char* flag;
  const char* sound;      // as the treble reads the note; the black-key samples carry no `snd` prefix
  const char* low_sound;  // as the bass and alto read it: octaves 1 and 2 an octave lower
};
// Indexed by int(Note), so the rows must follow the enum. In octaves 1 and 2 the low column names
// the sample an octave down: Do2 sounds sndDo2 in the treble but sndDo1 in the bass and alto. Fa3
// to Si3 and FaSos0 to LaSos0 have the same sample in both columns.
constexpr NoteNames kNames[kNotes] = {
    {"Fa3", "sndFaF", "sndFaF"},         {"Sol3", "sndSolF", "sndSolF"},     {"La3", "sndLaF", "sndLaF"},
    {"Si3", "sndSi1", "sndSi1"},         {"Do1", "sndDo1", "sndDoGrave"},    {"Re1", "sndRe1", "sndReGrave"},
    {"Mi1", "sndMi1", "sndMiGrave"},     {"Fa1", "sndFa1", "sndFaGrave"},    {"Sol1", "sndSol1", "sndSolGrave"},
    {"La1", "sndLa1", "sndLaGrave"},     {"Si1", "sndSi", "sndSiGrave"},     {"Do2", "sndDo2", "sndDo1"},
    {"Re2", "sndRe2", "sndRe1"},         {"Mi2", "sndMi2", "sndMi1"},        {"Fa2", "sndFa2", "sndFa1"},
    {"Sol2", "sndSol2", "sndSol1"},      {"La2", "sndLa2", "sndLa1"},        {"FaSos0", "FaS0", "FaS0"},
    {"SolSos0", "SolS0", "SolS0"},       {"LaSos0", "LaS0", "LaS0"},         {"DoSos1", "DoS1", "DoSGrave"},
    {"ReSos1", "Res1", "ReSGrave"},      {"FaSos1", "FaS1", "FaSGrave"},     {"SolSos1", "SolS1", "SolSGrave"},
    {"LaSos1", "LaS1", "LaSGrave"},      {"DoSos2", "DoS2", "DoS1"},         {"ReSos2", "ReS2", "Res1"},
    {"FaSos2", "FaS2", "FaS1"},          {"SolSos2", "SolS2", "SolS1"},
};

// A natural note on its slot's own step.
constexpr StaffEntry natural(Note n, int slot, NoteKind k = P) { return {n, slot, k, -10, false, 0, 0}; }
// Offsets are given per entry because the slot that makes a sharp is not always on the step where
// it shows: in the treble, SolSos1 comes from slot 4 with dy -25 and so stands on step 5, the step
// of Sol1.
constexpr StaffEntry sharp(Note n, int slot, double dy, double sdx, double sdy, NoteKind k = P) {
  return {n, slot, k, dy, true, sdx, sdy};
}
// Every flat is made by the slot of the natural below and stands on the step above it.
constexpr StaffEntry flat(Note n, int slot) { return {n, slot, P, -25, true, 270, -30}; }

// Each clef fills slots 1 to 12 with consecutive naturals, so a note moves with the clef: Do2 is
// on slot 8 in the treble, 12 in the bass and 7 in the alto. Sharps and flats list the same eight
// black keys twice: treble DoSos1 stands beside Do1 on step 1 as a sharp, but on step 2, the step
// of Re1, as a flat. The treble must stay first, as keys without a clef fall back to element 0.
const std::array<PianoClef, 3> kClefs = {{
    {"clavesol",
     &SharedState::clavesol,
     false,
     {natural(Do1, 1, L), natural(Re1, 2), natural(Mi1, 3), natural(Fa1, 4), natural(Sol1, 5), natural(La1, 6),
      natural(Si1, 7), natural(Do2, 8), natural(Re2, 9), natural(Mi2, 10), natural(Fa2, 11), natural(Sol2, 12)},
     // From SolSos1 on, a sharp is made by the slot one step below the step it shows on.
     {sharp(DoSos1, 1, -10, 270, -5, L), sharp(ReSos1, 2, -10, 265, -10), sharp(FaSos1, 4, -10, 265, -10),
      sharp(SolSos1, 4, -25, 268, -24), sharp(LaSos1, 5, -25, 268, -24), sharp(DoSos2, 7, -25, 268, -24),
      sharp(ReSos2, 8, -25, 268, -24), sharp(FaSos2, 10, -25, 268, -24)},
     {flat(DoSos1, 1), flat(ReSos1, 2), flat(FaSos1, 4), flat(SolSos1, 5), flat(LaSos1, 6), flat(DoSos2, 8),
      flat(ReSos2, 9), flat(FaSos2, 11)}},
    {"clavefa",
     &SharedState::clavefa,
     true,
     {natural(Fa3, 1), natural(Sol3, 2), natural(La3, 3), natural(Si3, 4), natural(Do1, 5), natural(Re1, 6),
      natural(Mi1, 7), natural(Fa1, 8), natural(Sol1, 9), natural(La1, 10), natural(Si1, 11), natural(Do2, 12, L)},
     {sharp(FaSos0, 1, -10, 265, -10), sharp(SolSos0, 2, -10, 265, -10), sharp(LaSos0, 3, -10, 265, -10),
      sharp(DoSos1, 5, -8, 265, -7), sharp(ReSos1, 6, -10, 265, -10), sharp(FaSos1, 8, -10, 265, -10),
      sharp(SolSos1, 9, -10, 265, -10), sharp(LaSos1, 10, -10, 265, -10)},
     {flat(FaSos0, 1), flat(SolSos0, 2), flat(LaSos0, 3), flat(DoSos1, 5), flat(ReSos1, 6), flat(FaSos1, 8),
      flat(SolSos1, 9), flat(LaSos1, 10)}},
    {"clavedo",
     &SharedState::clavedo,
     true,
     {natural(Re1, 1, L), natural(Mi1, 2), natural(Fa1, 3), natural(Sol1, 4), natural(La1, 5), natural(Si1, 6),
      natural(Do2, 7), natural(Re2, 8), natural(Mi2, 9), natural(Fa2, 10), natural(Sol2, 11), natural(La2, 12)},
     {sharp(ReSos1, 1, -8, 265, -7, L), sharp(FaSos1, 3, -10, 265, -10), sharp(SolSos1, 4, -10, 265, -10),
      sharp(LaSos1, 5, -10, 265, -10), sharp(DoSos2, 7, -10, 265, -10), sharp(ReSos2, 8, -10, 265, -10),
      sharp(FaSos2, 10, -10, 265, -10), sharp(SolSos2, 11, -10, 265, -10)},
     {flat(ReSos1, 1), flat(FaSos1, 3), flat(SolSos1, 4), flat(LaSos1, 5), flat(DoSos2, 7), flat(ReSos2, 8),
      flat(FaSos2, 10), flat(SolSos2, 11)}},
}};

// T is the letter and N tells keys of one letter apart: in objPianoIz, {1, 1} is Do1 and {1, 3} is
// Do2. A class serves several keyboards, so it also has rows that a given room does not place. The
// first match wins, so a T and N pair must not repeat within a class, and in the end key T alone
// must not. The vectors are filled at run time during static initialisation, so static
// initialisers in other source files must not rely on these tables.
const std::array<KeyClass, 5> kKeyClasses = {{
    {"objPianoIz", "sprPianoIz", false, false,
     {{1, 1, Do1}, {4, 2, Fa1}, {1, 3, Do2}, {4, 4, Fa2}, {4, 5, Fa3}, {2, 6, Re1}}},
    {"objPianoCenBlanco", "sprPianoCenBlanco", false, false,
     {{2, 1, Re1}, {5, 2, Sol1}, {6, 3, La1}, {2, 4, Re2}, {5, 5, Sol2}, {5, 7, Sol3}, {6, 8, La3}}},
    {"objPianoDer", "sprPianoDer", false, false, {{3, 1, Mi1}, {7, 2, Si1}, {3, 3, Mi2}, {7, 5, Si3}, {6, 6, La2}}},
    {kBlackKeyType, "sprPianoCen", true, false,
     {{1, 1, DoSos1}, {2, 2, ReSos1}, {3, 3, FaSos1}, {4, 4, SolSos1}, {5, 5, LaSos1}, {1, 6, DoSos2},
      {2, 7, ReSos2}, {3, 8, FaSos2}, {3, 9, FaSos0}, {4, 10, SolSos0}, {5, 11, LaSos0}, {4, 12, SolSos2}}},
    {"objNotaFin", "sprNotaFin", false, true, {{5, 0, Sol2}, {1, 0, Do2}}},
}};

}  // namespace

const char* note_flag_name(Note n) { return kNames[int(n)].flag; }
const char* note_sound(Note n, const PianoClef& reading) {
  return reading.octave_below ? kNames[int(n)].low_sound : kNames[int(n)].sound;
}
// Works only while the enum keeps all black keys after the naturals, with FaSos0 first.
bool is_black(Note n) { return int(n) >= int(FaSos0); }

const std::array<PianoClef, 3>& piano_clefs() { return kClefs; }

const PianoClef& piano_clef(const char* name) {
  // Compares the text, since equal names may lie at different addresses.
  for (const PianoClef& c : kClefs)
    if (std::strcmp(c.name, name) == 0) return c;
  throw std::invalid_argument(std::string("no piano clef ") + name);
}

const std::array<KeyClass, 5>& key_classes() { return kKeyClasses; }

const KeyClass& key_class(const char* type) {
  for (const KeyClass& c : kKeyClasses)
    if (std::strcmp(c.type, type) == 0) return c;
  throw std::invalid_argument(std::string("no piano key class ") + type);
}

const KeyRow* find_row(const KeyClass& c, int T, int N) {
  // The end key ignores N because the room gives it an ID instead: T = 5 finds Sol2 and T = 1
  // finds Do2. For other keys both codes must match, and a null result makes the key's timer end
  // without sound or flag.
  for (const KeyRow& r : c.rows)
    if (r.T == T && (c.end_key || r.N == N)) return &r;
  return nullptr;
}

// Takes the whole table, whichever key was let go: any objPianoDer key gives Mi1, Si1, Mi2, Si3
// and La2. A new row therefore joins the release with no further change.
std::vector<Note> release_list(const KeyClass& c) {
  std::vector<Note> notes;
  for (const KeyRow& r : c.rows) notes.push_back(r.note);
  return notes;
}

}  // namespace velmo::piano
