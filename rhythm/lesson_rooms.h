#pragma once
// The rhythm lessons' object types, timelines and rooms: Ritmica1..Ritmica11 and the drill's room.
#include <vector>

#include "runtime/game.h"

namespace velmo::rhythm {

// objRitmica: on the mode-choice screen; opens the rhythm world, with no click.
class RhythmWorldButton : public rt::Instance {
 public:
  void on_create() override;
  void on_press() override;
  void on_draw() override;
};

// Every rhythm type, and the timelines tlRitmica1..tlRitmica11.
void register_types(rt::Game& game);
// Ritmica1..Ritmica11, then the drill's room PracticaRitmica.
std::vector<rt::RoomDef> lesson_rooms();

}  // namespace velmo::rhythm
