#pragma once
// Playing a piano room the way a child does: press keys, hold them, let go, and look at the staff.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "piano/piano_keys.h"
#include "piano/piano_staff.h"
#include "tests/harness.h"

namespace piano_test {

inline const std::vector<std::string> kKeyTypes = {"objPianoIz", "objPianoCenBlanco", "objPianoDer", "objPianoCen",
                                                   "objNotaFin"};

// The twelve steps of each room as the clef reads them, from the bottom.
struct Reading {
  const char* room;
  const char* steps[12];
  const char* ledger;  // the one step written with its own ledger line
};
inline const Reading kReadings[] = {
    {"PianoSol", {"C4", "D4", "E4", "F4", "G4", "A4", "B4", "C5", "D5", "E5", "F5", "G5"}, "C4"},
    {"PianoFa", {"F2", "G2", "A2", "B2", "C3", "D3", "E3", "F3", "G3", "A3", "B3", "C4"}, "C4"},
    {"PianoDo", {"D3", "E3", "F3", "G3", "A3", "B3", "C4", "D4", "E4", "F4", "G4", "A4"}, "D3"},
};
inline const Reading& reading(const std::string& room) {
  for (const Reading& r : kReadings)
    if (room == r.room) return r;
  throw std::invalid_argument(room);
}

struct Piano : test::GameFixture {
  explicit Piano(const std::string& room) : test::GameFixture(room) { frames(2); }

  // The room's keys from the left.
  std::vector<rt::Instance*> keys() const {
    std::vector<rt::Instance*> v;
    for (const std::string& t : kKeyTypes)
      for (rt::Instance* i : game.instances(t)) v.push_back(i);
    std::sort(v.begin(), v.end(), [](rt::Instance* a, rt::Instance* b) { return a->centre().first < b->centre().first; });
    return v;
  }
  void press_on(rt::Instance* k) {
    auto [x, y] = k->centre();
    game.queue_press(x, y);
  }
  void release_on(rt::Instance* k) {
    auto [x, y] = k->centre();
    game.queue_release(x, y);
  }
  // Pressed, and the note up on the staff one frame later.
  void hold(rt::Instance* k) {
    press_on(k);
    frames(2);
  }

  std::vector<rt::Instance*> notes() const {
    auto v = game.instances("objNotaPiano1");
    for (rt::Instance* i : game.instances("objNotaPiano2")) v.push_back(i);
    return v;
  }
  std::vector<rt::Instance*> signs() const { return game.instances("objSostenido2"); }

  // The step a note stands on: the slot whose own note place (y-10) it takes, within the 2 px by which
  // a few notes are nudged.
  int step_of(const rt::Instance& note) const {
    for (rt::Instance* i : game.instances("objLineaPiano")) {
      auto* s = dynamic_cast<velmo::piano::PianoStaffSlot*>(i);
      if (note.x == s->x + 300 && std::abs(note.y - (s->y - 10)) <= 2) return s->N;
    }
    return 0;
  }
  std::string pitch_of(const rt::Instance& note) const {
    int step = step_of(note);
    return step ? reading(game.room_name()).steps[step - 1] : "off the staff";
  }
  // The pitches of every note shown now.
  std::set<std::string> shown() const {
    std::set<std::string> out;
    for (rt::Instance* n : notes()) out.insert(pitch_of(*n));
    return out;
  }

  std::vector<rt::SoundStart> sounds() { return game.mixer().take_started(); }
};

}  // namespace piano_test
