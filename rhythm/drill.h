#pragma once
// The random rhythm drill: its controller objClaveRitmica, the room that holds it, and the button on the
// rhythm world that opens it.
#include "runtime/game.h"

namespace velmo::rhythm {

inline constexpr const char* kDrillController = "objClaveRitmica";
inline constexpr const char* kDrillRoom = "PracticaRitmica";
inline constexpr const char* kDrillButton = "objBotonPracticaRitmica";
// Left behind by a drill for the rhythm results screen: a drill is no lesson, so its points are not
// stored as a lesson's score. It removes itself in the results room's first step.
inline constexpr const char* kDrillMark = "objFinPracticaRitmica";

class DrillController : public rt::Instance {
 public:
  static constexpr int kNoteTimer = 0;
  static constexpr int kNotes = 40;
  int notacontador = 0;  // notes created so far; they raise it themselves
  int nota = 0;          // 1 quarter, 2 eighth

  void on_create() override;
  void on_timer(int index) override;
  void on_draw() override;

 private:
  void next_note();
  void finish();
};

// objFinPracticaRitmica: outlives the drill room by the one room change to the results.
class DrillMark : public rt::Instance {
 public:
  void on_create() override;
  void on_step() override;
};

// objBotonPracticaRitmica: on the rhythm world, opens the drill.
class DrillButton : public rt::Instance {
 public:
  void on_create() override;
  void on_press() override;
  void on_draw() override;
};

// True in the rhythm results room when the attempt that led there was a drill.
bool drill_just_ended(const rt::Game& game);

rt::RoomDef drill_room();
rt::Placement drill_button(double x, double y);

}  // namespace velmo::rhythm
