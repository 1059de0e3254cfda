#pragma once
// objPianoIz, objPianoCenBlanco, objPianoDer, objPianoCen, objNotaFin: the piano keys. A press sounds
// the key's note and shows it on the staff one frame later; a release takes its whole class's notes off.
#include "piano/piano_notes.h"
#include "runtime/game.h"

namespace velmo::piano {

// The frames in which a black key took a press or a release that the white key beneath it still has to
// let pass.
struct KeyStamps {
  long pressed = -1, released = -1;
};

class PianoKey : public rt::Instance {
 public:
  static constexpr int kPressTimer = 0;

  explicit PianoKey(const KeyClass& c) : class_(c) {}
  const KeyClass& key_class() const { return class_; }
  int T = 0;  // the letter: 1 "Do" .. 7 "Si"; on a black key 1..5, the key above Do, Re, Fa, Sol, La
  int N = 0;  // the row in the class's table
  const PianoClef* reading = nullptr;  // the room's clef, which tells the pitch a note sounds; treble if none

  void on_create() override;
  void on_timer(int index) override;
  void on_press() override;
  void on_release() override;
  void on_draw() override;

  // The note this key plays; null when its codes name no row.
  const KeyRow* row() const { return find_row(class_, T, N); }
  const char* label() const;

 private:
  // A white key's box runs under its black neighbours. A point lies on one white key at most, and the
  // black keys are made first, so a pointer event on a black key reaches it and then the one white key
  // beneath; that white key lets it pass.
  bool black_key_took(long KeyStamps::* stamp);
  const KeyClass& class_;
  KeyStamps stamps_;
};

// objNotaFin: the last white key of the treble and bass keyboards; `ID` 1 (treble) or 2 (bass) picks
// its picture.
class EndKey : public PianoKey {
 public:
  explicit EndKey(const KeyClass& c) : PianoKey(c) {}
  int ID = 0;

  void on_create() override;
  void on_step() override;
};

void register_key_types(rt::Game& game);

}  // namespace velmo::piano
