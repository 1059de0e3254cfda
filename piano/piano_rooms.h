#pragma once
// The pianos. For now: the entry buttons of the mode-choice screen and stand-in piano rooms.
#include <vector>

#include "runtime/game.h"

namespace velmo::piano {

struct PianoEntry {
  const char* type;    // objPianoSol, objPianoFa, objPianoDo
  const char* sprite;
  const char* room;    // PianoSol, PianoFa, PianoDo
};

// objPianoSol / objPianoFa / objPianoDo: the rewarded-video request comes with the ads.
class PianoEntryButton : public rt::Instance {
 public:
  explicit PianoEntryButton(const PianoEntry& e) : entry_(e) {}
  void on_create() override;
  void on_press() override;

 private:
  const PianoEntry& entry_;
};

void register_types(rt::Game& game);
// PianoSol, PianoFa, PianoDo: the last rooms of the room order.
std::vector<rt::RoomDef> piano_rooms();

}  // namespace velmo::piano
