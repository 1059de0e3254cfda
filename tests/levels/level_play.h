#pragma once
// Playing a note-reading level the way a child does: look at the staff, press a note-name button.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "levels/level_rooms.h"
#include "levels/note_flags.h"
#include "shell/state.h"
#include "tests/harness.h"

namespace levels_test {

using velmo::levels::Flag;
using velmo::Series;

// The note name of each flag, as a musician reads it on any of the three staves.
inline int name_of(Flag f) {
  switch (f) {
    case Flag::C0: case Flag::C: return 0;
    case Flag::D: case Flag::D1: return 1;
    case Flag::E: case Flag::E1: return 2;
    case Flag::F: case Flag::F1: return 3;
    case Flag::G: case Flag::G1: return 4;
    case Flag::A: case Flag::A1: return 5;
    case Flag::B: case Flag::B1: return 6;
  }
  return -1;
}
inline const char* hint_of(Flag f) {
  static const char* hints[] = {"Do", "Re", "Mi", "Fa", "Sol", "La", "Si"};
  return hints[name_of(f)];
}

// The seven buttons of a series' rooms, DO to SI.
inline const char* button(Series s, int name) {
  static const char* sets[3][7] = {
      {"objDo", "objRe", "objMi", "objFa", "objSol", "objLa", "objSi"},
      {"objDo", "objRe", "objMi", "objFa", "objSol", "objLa", "objSiF"},
      {"objDoC", "objRe", "objMi", "objFa", "objSol", "objLa", "objSiF"},
  };
  return sets[int(s)][name];
}
inline const char* right_button(Series s, Flag f) { return button(s, name_of(f)); }
inline const char* wrong_button(Series s, Flag f) { return button(s, (name_of(f) + 3) % 7); }

// The flag a clef never uses: the treble B1, the bass D1, the alto C.
inline Flag unused_flag(Series s) { return s == Series::Treble ? Flag::B1 : s == Series::Bass ? Flag::D1 : Flag::C; }

// The note the staff of series `s` shows now, if any.
inline std::optional<Flag> shown(const test::GameFixture& f, Series s) {
  for (int i = 0; i < velmo::levels::kFlags; ++i) {
    Flag flag = Flag(i);
    if (flag != unused_flag(s) && velmo::levels::flag(f.state(), flag) == 1) return flag;
  }
  return std::nullopt;
}

// A clock that moves on at every reading, as time does, from a chosen start: a varied, repeatable run.
inline void vary_notes(test::GameFixture& f, std::uint64_t start = 1) {
  f.game.random() = rt::Random([n = start]() mutable { return n++; });
}

inline int starts(const test::GameFixture& f, const std::string& sound) {
  const auto& log = const_cast<rt::Game&>(f.game).mixer().started_log();
  return int(std::count_if(log.begin(), log.end(), [&](const rt::SoundStart& s) { return s.name == sound; }));
}

// Runs frames until `done` holds, at most `max` frames; false if it never did.
inline bool run_until(test::GameFixture& f, const std::function<bool()>& done, int max = 20000) {
  for (int i = 0; i < max; ++i) {
    if (done()) return true;
    f.frames(1);
  }
  return done();
}

// Plays the level of the fixture's room to its end. Note k (from 0) is answered right when right(k),
// otherwise on a wrong button. Returns the number of notes answered.
inline int play_level(test::GameFixture& f, Series s, const std::function<bool(int)>& right, int max = 60000) {
  const std::string room = f.game.room_name();
  int answered = 0;
  for (int i = 0; i < max && f.game.room_name() == room; ++i) {
    auto& st = f.state();
    std::optional<Flag> note = shown(f, s);
    if (note && st.swich == 1 && st.correcto == 0) {
      f.tap(right(answered) ? right_button(s, *note) : wrong_button(s, *note));
      ++answered;
      continue;
    }
    f.frames(1);
  }
  return answered;
}

}  // namespace levels_test
