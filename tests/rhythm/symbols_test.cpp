// The symbols on their way: the arming zone, the end line, and what a tap on "Tap" finds over the hit zone.
// Symbols are created by hand in a room that holds only the zones and the button.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "rhythm/sequences.h"
#include "tests/rhythm/lesson_play.h"

namespace {

using namespace rhythm_test;
namespace L = velmo::rhythm::layout;

// Runs until nothing of the given types is left, then one frame more for a rest's pending point.
void run_out(Bench& b) {
  ASSERT_TRUE(run_until(b, [&] {
    for (rt::Instance* i : b.game.all_instances())
      if (dynamic_cast<RhythmSymbol*>(i) || i->type_name() == "objLineacompas") return false;
    return true;
  }, 1000));
  b.frames(1);
}

struct Passing {
  std::vector<const char*> types;  // created together at the spawn point
  double contador, marcador;
};

// Nobody taps: notes and rests are counted, a rest pays its point, a bar line is not counted, and two
// symbols that reach the end line in the same frame are both counted.
TEST(RhythmSymbols, WhatReachesTheEndLineIsCountedAndAnUntappedRestPays) {
  const Passing cases[] = {
      {{"objNegra"}, 1, 0},
      {{"objCorchea"}, 1, 0},
      {{"objCorchea1"}, 1, 0},
      {{"objCorchea2"}, 1, 0},
      {{"objSilencioNegra"}, 1, 1},
      {{"objSilencioCorchea"}, 1, 1},
      {{"objLineacompas"}, 0, 0},
      {{"objNegra", "objCorchea"}, 2, 0},
  };
  for (const Passing& c : cases) {
    SCOPED_TRACE(c.types.front() + std::string(c.types.size() > 1 ? " and more" : ""));
    Bench b;
    for (const char* t : c.types) ASSERT_NE(b.spawn(t), nullptr);
    run_out(b);
    EXPECT_EQ(b.state().contador, c.contador);
    EXPECT_EQ(b.state().marcador, c.marcador);
    EXPECT_EQ(b.game.count("objEstrella"), c.marcador);
  }
}

// An untapped rest pays in the frame after its contact with the end line, through the first-hit gate when
// that one is open (with the clave), else silently through the rest gate.
TEST(RhythmSymbols, AnUntappedRestPaysInTheFrameAfterItsContact) {
  for (double swich : {1.0, 0.0}) {
    SCOPED_TRACE("first-hit gate " + std::to_string(int(swich)));
    Bench b;
    b.spawn("objSilencioNegra");
    ASSERT_TRUE(run_until(b, [&] { return b.state().contador == 1; }, 1000));
    EXPECT_EQ(b.game.count("objSilencioNegra"), 0);
    b.state().swich = swich;
    EXPECT_EQ(b.state().marcador, 0);
    b.frames(1);
    EXPECT_EQ(b.state().marcador, 1);
    EXPECT_EQ(starts(b, "sndClave"), swich == 1 ? 1 : 0);
    EXPECT_EQ(zone(b.game)->swich1, swich == 1 ? 1 : 0);
  }
}

// A note held on the arming zone opens the first-hit gate once; a rest never opens it.
TEST(RhythmSymbols, ANoteOpensTheFirstHitGateOnceAtTheArmingZone) {
  Bench b;
  b.state().swich = 0;
  rt::Instance* rest = b.game.create("objSilencioNegra", L::kArmingX + 2, L::kSpawnY);
  rest->speed = 0;
  b.frames(5);
  EXPECT_EQ(b.state().swich, 0);
  rt::Instance* note = b.game.create("objNegra", L::kArmingX + 2, L::kSpawnY);
  note->speed = 0;
  b.frames(1);
  EXPECT_EQ(b.state().swich, 1);
  b.state().swich = 0;
  b.frames(20);
  EXPECT_EQ(b.state().swich, 0);
}

// The arming zone lies before the hit zone: a note is armed before it can be tapped, and not before the
// note an eighth ahead of it has left the hit zone.
TEST(RhythmSymbols, ANoteIsArmedAfterTheNoteAheadLeftTheZoneAndBeforeItCanBeTapped) {
  Bench b;
  const long ahead_id = b.spawn("objCorchea1")->id();
  b.frames(velmo::rhythm::kFramesPerEighth);
  auto* behind = dynamic_cast<RhythmSymbol*>(b.spawn("objCorchea2"));
  ASSERT_TRUE(run_until(b, [&] { return behind->activador == 0; }, 1000));
  rt::Instance* ahead = nullptr;
  for (rt::Instance* i : b.game.all_instances())
    if (i->id() == ahead_id) ahead = i;
  // Gone through the end line by now, or at least wholly past the zone.
  EXPECT_TRUE(ahead == nullptr || ahead->box().right < zone(b.game)->box().left);
  EXPECT_FALSE(behind->overlaps(*zone(b.game)));
}

struct TapCase {
  const char* name;
  std::vector<const char*> over_zone;  // held still on the hit zone when "Tap" is pressed
  int marcador, incorrect;
  std::vector<const char*> disarmed;  // rest types whose far-away copy loses its point
};

TEST(RhythmSymbols, ATapIsJudgedByEverythingOverTheHitZone) {
  const TapCase cases[] = {
      {"a note", {"objNegra"}, 1, 0, {}},
      {"each note type", {"objCorchea"}, 1, 0, {}},
      {"a second eighth", {"objCorchea2"}, 1, 0, {}},
      {"a note and a rest", {"objCorchea1", "objSilencioNegra"}, 0, 1, {"objSilencioNegra"}},
      {"both rests", {"objSilencioNegra", "objSilencioCorchea"}, 0, 2, {"objSilencioNegra", "objSilencioCorchea"}},
      {"an eighth rest", {"objSilencioCorchea"}, 0, 1, {"objSilencioCorchea"}},
      {"a bar line", {"objLineacompas"}, 0, 0, {}},
      {"nothing", {}, 0, 0, {}},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bench b;
    for (const char* t : c.over_zone) b.game.create(t, L::kHitZoneX, L::kHitZoneY)->speed = 0;
    // One rest of each type still on its way, far to the right of the zone.
    std::vector<RhythmSymbol*> far;
    for (const char* t : kRestTypes) {
      far.push_back(dynamic_cast<RhythmSymbol*>(b.spawn(t)));
      far.back()->speed = 0;
    }
    b.frames(1);
    press_tap(b);
    EXPECT_EQ(b.state().marcador, c.marcador);
    EXPECT_EQ(starts(b, "sndIncorrecto"), c.incorrect);
    EXPECT_EQ(starts(b, "sndClave"), c.marcador);
    for (RhythmSymbol* r : far) {
      bool lost = false;
      for (const char* t : c.disarmed) lost |= r->type_name() == t;
      EXPECT_EQ(r->activador, lost ? 0 : 1) << r->type_name();
    }
  }
}

// The frames in which one press on an arriving quarter note scores: about a tenth of a second either side
// of its arrival, the frame in which its head's centre is nearest the zone's centre.
TEST(RhythmSymbols, TheHitWindowIsAboutATenthOfASecondEitherSideOfArrival) {
  const double travel = L::kSpawnX - L::kHitZoneX;
  const int arrival = int(std::lround(travel / L::kSpeed));
  std::vector<int> scoring;
  for (int k = arrival - 12; k <= arrival + 12; ++k) {
    Bench b;
    b.spawn("objNegra");
    b.frames(k - 1);  // the press is judged in frame k
    press_tap(b);
    if (b.state().marcador == 1) scoring.push_back(k);
  }
  ASSERT_FALSE(scoring.empty());
  const int width = int(scoring.size());
  EXPECT_EQ(scoring.back() - scoring.front() + 1, width) << "one unbroken window";
  EXPECT_GE(width, 11);  // 0.18 s at 60 frames a second
  EXPECT_LE(width, 14);  // 0.23 s
  EXPECT_LE(std::abs(scoring.front() + scoring.back() - 2 * arrival), 2) << "centred on the arrival";
  std::printf("hit window: %d frames, from %d to %d frames after the spawn; arrival at %d\n", width,
              scoring.front(), scoring.back(), arrival);
}

}  // namespace
