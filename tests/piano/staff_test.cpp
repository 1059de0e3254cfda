// When a key's note comes up on the staff and when it goes: holding, pressing and letting go in one frame,
// letting go over another key, and a staff that reads two clefs.
#include <gtest/gtest.h>

#include "tests/piano/piano_play.h"

namespace {

using piano_test::Piano;

// The treble keyboard from the left: C4 C#4 D4 D#4 E4 F4 F#4 G4 G#4 A4 A#4 B4 C5 ...
enum TrebleKey { kC4 = 0, kCs4 = 1, kD4 = 2, kE4 = 4, kF4 = 5, kGs4 = 8, kC5 = 12, kG5 = 19 };

TEST(PianoStaff, AHeldKeyShowsOneNoteFromTheFrameAfterThePressUntilTheRelease) {
  Piano p("PianoSol");
  auto keys = p.keys();
  p.sounds();
  p.press_on(keys[kGs4]);
  p.frames(1);
  EXPECT_TRUE(p.notes().empty()) << "not in the frame of the press";
  EXPECT_TRUE(p.sounds().empty());
  p.frames(1);
  EXPECT_EQ(p.sounds().size(), 1u);
  for (int i = 0; i < 120; ++i) {
    ASSERT_EQ(p.notes().size(), 1u) << "frame " << i;
    ASSERT_EQ(p.signs().size(), 1u) << "frame " << i;
    p.frames(1);
  }
  EXPECT_TRUE(p.sounds().empty()) << "the sound starts once";
  EXPECT_EQ(p.shown(), std::set<std::string>{"G4"});
  p.release_on(keys[kGs4]);
  p.frames(1);
  EXPECT_TRUE(p.notes().empty());
  EXPECT_TRUE(p.signs().empty());
  p.frames(30);
  EXPECT_TRUE(p.notes().empty()) << "nothing of it remains";
}

TEST(PianoStaff, AReleaseDoesNotStopTheSound) {
  Piano p("PianoSol");
  auto keys = p.keys();
  p.hold(keys[kC4]);
  p.hold(keys[kF4]);
  ASSERT_EQ(p.shown(), (std::set<std::string>{"C4", "F4"}));
  p.release_on(keys[kF4]);
  p.frames(1);
  EXPECT_TRUE(p.shown().empty()) << "C4 and F4 are keys of one class";
  EXPECT_EQ(p.copies("sndDo1"), 1);
  EXPECT_EQ(p.copies("sndFa1"), 1);
}

TEST(PianoStaff, APressAndAReleaseInOneFrameLeaveTheNoteUpUntilALaterRelease) {
  Piano p("PianoSol");
  auto keys = p.keys();
  p.sounds();
  p.press_on(keys[kE4]);
  p.release_on(keys[kE4]);
  p.frames(1);
  EXPECT_TRUE(p.notes().empty());
  p.frames(1);
  EXPECT_EQ(p.sounds().size(), 1u);
  p.frames(60);
  EXPECT_EQ(p.shown(), std::set<std::string>{"E4"});
  p.release_on(keys[kE4]);
  p.frames(1);
  EXPECT_TRUE(p.notes().empty());
}

TEST(PianoStaff, ASecondPressWhileTheTimerRunsIsIgnoredAndALaterOneSoundsAgain) {
  Piano p("PianoSol");
  auto keys = p.keys();
  p.sounds();
  p.press_on(keys[kD4]);
  p.press_on(keys[kD4]);
  p.frames(2);
  EXPECT_EQ(p.sounds().size(), 1u);
  p.hold(keys[kD4]);
  EXPECT_EQ(p.sounds().size(), 1u);
  EXPECT_EQ(p.copies("sndRe1"), 2) << "over the first, still sounding";
}

// Pressed on one key and let go over another: the second key's release runs.
struct SlideCase {
  int pressed, released;
  bool stays;
};

TEST(PianoStaff, LettingGoOverAnotherKeyRunsThatKeysRelease) {
  const SlideCase cases[] = {
      {kC4, kE4, true},    // objPianoDer does not list Do1
      {kD4, kC4, false},   // objPianoIz lists Re1
      {kC5, kG5, false},   // the end key lists Do2
      {kCs4, kC4, true},   // a white key's release leaves the black notes
      {kC4, kGs4, true},   // and a black key's the white ones
  };
  for (const SlideCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.pressed) + " let go over " + std::to_string(c.released));
    Piano p("PianoSol");
    auto keys = p.keys();
    p.hold(keys[c.pressed]);
    ASSERT_EQ(p.notes().size(), 1u);
    p.release_on(keys[c.released]);
    p.frames(2);
    EXPECT_EQ(p.notes().size(), c.stays ? 1u : 0u);
  }
}

TEST(PianoStaff, WithTwoClefFlagsUpANoteShowsOnTheStepOfEachClef) {
  Piano p("PianoSol");
  p.state().clavefa = 1;
  auto keys = p.keys();
  p.hold(keys[kC4]);  // Do1: step 1 in the treble, step 5 in the bass
  std::set<int> steps;
  for (rt::Instance* n : p.notes()) steps.insert(p.step_of(*n));
  EXPECT_EQ(steps, (std::set<int>{1, 5}));
  EXPECT_EQ(p.game.count("objNotaPiano2"), 1) << "the treble's C4 carries its ledger line";
}

// The slots draw a strip with a line on the staff's five line steps, a clear strip on the others.
TEST(PianoStaff, TheStaffLinesStandOnTheFiveLineStepsOfEachRoom) {
  const std::pair<const char*, std::set<int>> cases[] = {
      {"PianoSol", {3, 5, 7, 9, 11}}, {"PianoFa", {2, 4, 6, 8, 10}}, {"PianoDo", {3, 5, 7, 9, 11}}};
  for (const auto& [room, lines] : cases) {
    SCOPED_TRACE(room);
    Piano p(room);
    std::set<double> line_y, slot_y;
    for (const rt::DrawCall& d : p.canvas.sprites("sprPentagrama")) line_y.insert(d.y);
    std::set<int> seen;
    std::vector<double> ys;
    for (rt::Instance* i : p.game.instances("objLineaPiano")) {
      auto* s = dynamic_cast<velmo::piano::PianoStaffSlot*>(i);
      if (line_y.count(s->y)) seen.insert(s->N);
      ys.push_back(s->y);
      EXPECT_EQ(s->linea, lines.count(s->N) ? 1 : 0);
    }
    EXPECT_EQ(seen, lines);
    EXPECT_EQ(p.canvas.sprites("sprPentagrama2").size(), 7u);
    // Twelve steps, one above the other, 15 px apart.
    ASSERT_EQ(ys.size(), 12u);
    std::sort(ys.begin(), ys.end());
    for (std::size_t k = 1; k < ys.size(); ++k) EXPECT_EQ(ys[k] - ys[k - 1], 15);
  }
}

}  // namespace
