#pragma once
// What stands around the keyboard: the clef objects, the entry buttons of the mode choice, the
// sharp/flat toggle and the mode sign. "MENU" (objBotonVolverMenu) is the shell's.
#include "runtime/game.h"
#include "shell/state.h"

namespace velmo::piano {

struct ClefObjectRow {
  const char* type;    // objClaveSolPiano, objClaveFaPiano, objClavaDoPiano
  const char* sprite;
  double SharedState::* flag;  // clavesol, clavefa, clavedo
};

// The clef at the head of the staff: requests the banner, switches to the play track, keeps its clef
// flag at 1 and draws the name row.
class PianoClefObject : public rt::Instance {
 public:
  static constexpr double kNameX = 700, kNameY = 20, kNameDx = 30;

  explicit PianoClefObject(const ClefObjectRow& r) : row_(r) {}
  void on_create() override;
  void on_step() override;
  void on_draw() override;

 private:
  const ClefObjectRow& row_;
};

struct PianoEntry {
  const char* type;    // objPianoSol, objPianoFa, objPianoDo
  const char* sprite;
  const char* room;    // PianoSol, PianoFa, PianoDo
};

// objPianoSol / objPianoFa / objPianoDo on the mode choice: requests a rewarded video and opens its piano.
class PianoEntryButton : public rt::Instance {
 public:
  explicit PianoEntryButton(const PianoEntry& e) : entry_(e) {}
  void on_create() override;
  void on_press() override;

 private:
  const PianoEntry& entry_;
};

// objBemolSostenido: switches `alteracion` between sharps (1) and flats (0); squashed while held.
class SharpFlatToggle : public rt::Instance {
 public:
  static constexpr double kPressedScale = 0.8;
  void on_create() override;
  void on_press() override;
  void on_release() override;
};

// objSostenido: shows the mode in force, frame 0 sharp, frame 1 flat.
class ModeSign : public rt::Instance {
 public:
  void on_create() override;
  void on_step() override;
};

const ClefObjectRow& clef_object(const char* type);
void register_control_types(rt::Game& game);

}  // namespace velmo::piano
