#pragma once
// The rhythm lessons. For now: the rhythm world button and stand-in lesson rooms.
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

void register_types(rt::Game& game);
// Ritmica1..Ritmica11.
std::vector<rt::RoomDef> lesson_rooms();

}  // namespace velmo::rhythm
