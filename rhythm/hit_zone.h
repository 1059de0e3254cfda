#pragma once
// The hit zone objConfirmacion, which judges a tap and pays every point of a lesson, and the Tap button
// objTap that asks it to judge.
#include <vector>

#include "runtime/game.h"

namespace velmo::rhythm {

class HitZone : public rt::Instance {
 public:
  int correcto = 0;  // the pending point (not the note-reading levels' shared flag)
  int swich1 = 1;    // the rest gate; the first-hit gate is the shared `swich`

  void on_create() override;
  void on_step() override;

  // A press on "Tap": the symbols over the zone decide.
  void judge_tap();
  // An untapped rest at the end line: its point waits behind the rest gate, which it opens.
  void pay_rest();

 private:
  void pay_point();
  void disarm_rests(const char* type);
};

// Every hit zone of the room.
std::vector<HitZone*> hit_zones(const rt::Game& game);

class TapButton : public rt::Instance {
 public:
  void on_create() override;
  void on_press() override;
  void on_draw() override;
};

}  // namespace velmo::rhythm
