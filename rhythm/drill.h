#pragma once
// The random rhythm drill: its controller objClaveRitmica, the room that holds it, and the button on the
// rhythm world that opens it.
#include "runtime/game.h"

namespace velmo::rhythm {

inline constexpr const char* kDrillController = "objClaveRitmica";
inline constexpr const char* kDrillRoom = "PracticaRitmica";
inline constexpr const char* kDrillButton = "objBotonPracticaRitmica";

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

// objBotonPracticaRitmica: on the rhythm world, opens the drill.
class DrillButton : public rt::Instance {
 public:
  void on_create() override;
  void on_press() override;
  void on_draw() override;
};

rt::RoomDef drill_room();
rt::Placement drill_button(double x, double y);

}  // namespace velmo::rhythm
