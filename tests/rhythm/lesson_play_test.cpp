// A rhythm lesson from the room's start to the rhythm results room: taps judged, points paid through the
// two gates, the lesson end and its record.
#include <gtest/gtest.h>

#include "rhythm/sequences.h"
#include "tests/rhythm/lesson_play.h"

namespace {

using namespace rhythm_test;

std::string lesson_room(int lesson) { return "Ritmica" + std::to_string(lesson); }

int notes_of(int lesson) {
  int n = 0;
  for (const velmo::rhythm::Moment& m : velmo::rhythm::lesson_moments(lesson))
    n += m.token != velmo::rhythm::Token::BarLine && m.token != velmo::rhythm::Token::End &&
         !velmo::rhythm::row(m.token).rest;
  return n;
}

bool starts_with_rest(int lesson) { return velmo::rhythm::row(velmo::rhythm::lesson_moments(lesson)[0].token).rest; }

// Every note tapped once as it reaches the zone and no rest: each of the 40 symbols pays its point, and
// the clave sounds for every tapped note (and once more where a rest comes first, through the gate that
// stood open at the start).
TEST(LessonPlay, EveryLessonWithEachNoteTappedEndsWithFortyAndPasses) {
  for (int lesson = 1; lesson <= velmo::kLessons; ++lesson) {
    SCOPED_TRACE("lesson " + std::to_string(lesson));
    test::GameFixture f(lesson_room(lesson));
    auto& s = f.state();
    s.scoretotal = 100;
    EXPECT_EQ(play(f, [](int) { return true; }), notes_of(lesson));
    EXPECT_EQ(f.game.room_name(), "roomResultadoRitmica");
    EXPECT_EQ(s.nivelR, lesson);
    EXPECT_EQ(s.contador, 40);
    EXPECT_EQ(s.marcador, 40);
    EXPECT_EQ(s.ganar, 1);
    EXPECT_EQ(s.scoretotal, 140);
    EXPECT_EQ(starts(f, "sndClave"), notes_of(lesson) + (starts_with_rest(lesson) ? 1 : 0));
    EXPECT_EQ(starts(f, "sndIncorrecto"), 0);
    rt::IniDocument doc = save_file(f);
    EXPECT_EQ(doc.read_real("dato1", "nivelR", -1), lesson);
    EXPECT_EQ(doc.read_real("dato1", "Score", -1), 140);
    EXPECT_EQ(doc.read_real("dato1", "marcador", -1), 40);
  }
}

struct Attempt {
  int lesson;
  int tapped;  // the first notes tapped; the later ones let pass
  double points, ganar;
};

// 35 passes and 34 fails; lesson 1 has no rest, so no tap at all ends at 0. The record is written on a
// fail too, with the total unchanged.
TEST(LessonPlay, ThePassMarkDecidesAndTheRecordIsWrittenEitherWay) {
  const Attempt cases[] = {
      {1, 0, 0, 0},
      {1, 35, 35, 1},
      {1, 34, 34, 0},
      {10, 20, 35, 1},  // 15 rests pay by themselves
      {10, 19, 34, 0},
  };
  for (const Attempt& c : cases) {
    SCOPED_TRACE("lesson " + std::to_string(c.lesson) + " with " + std::to_string(c.tapped) + " taps");
    test::GameFixture f(lesson_room(c.lesson));
    auto& s = f.state();
    s.scoretotal = 100;
    play(f, [&](int k) { return k < c.tapped; });
    EXPECT_EQ(f.game.room_name(), "roomResultadoRitmica");
    EXPECT_EQ(s.contador, 40);
    EXPECT_EQ(s.marcador, c.points);
    EXPECT_EQ(s.ganar, c.ganar);
    const double total = c.ganar == 1 ? 100 + c.points : 100;
    EXPECT_EQ(s.scoretotal, total);
    rt::IniDocument doc = save_file(f);
    EXPECT_EQ(doc.read_real("dato1", "nivelR", -1), c.lesson);
    EXPECT_EQ(doc.read_real("dato1", "Score", -1), total);
    EXPECT_EQ(doc.read_real("dato1", "marcador", -1), c.points);
  }
}

struct WrongTap {
  int lesson;
  const char* rest;  // tapped once, on the first of its type to reach the zone
  int in_room;       // rests of that type in the room at that moment
};

// A tap on a rest takes the point of every rest of its type then in the room, those still on their way
// to the zone included; the other type keeps its points, and so do rests created later. The notes are
// all tapped.
TEST(LessonPlay, AWrongTapTakesThePointsOfEveryRestOfItsTypeInTheRoom) {
  const WrongTap cases[] = {
      {3, "objSilencioNegra", 1},
      {7, "objSilencioNegra", 2},     // qn qr qn qr
      {11, "objSilencioCorchea", 3},  // er er er qn
  };
  for (const WrongTap& c : cases) {
    SCOPED_TRACE(std::string("lesson ") + std::to_string(c.lesson) + ", " + c.rest);
    test::GameFixture f(lesson_room(c.lesson));
    int in_room = -1;
    play(f, [](int) { return true; }, [&] {
      const char* types[] = {c.rest};
      if (in_room >= 0 || !over_zone(f.game, types)) return;
      in_room = f.game.count(c.rest);
      press_tap(f);
    });
    EXPECT_EQ(in_room, c.in_room);
    EXPECT_EQ(starts(f, "sndIncorrecto"), 1);
    EXPECT_EQ(f.state().contador, 40);
    EXPECT_EQ(f.state().marcador, 40 - c.in_room);
  }
}

// Lesson 1 opens with both gates open. A second press on the first note pays through the rest gate,
// silently; a third waits, and is paid with the clave when the next note reaches the arming zone.
TEST(LessonPlay, RepeatedPressesOnOneNoteArePaidOnlyThroughAnOpenGate) {
  test::GameFixture f("Ritmica1");
  auto& s = f.state();
  ASSERT_TRUE(run_until(f, [&] { return over_zone(f.game, kNoteTypes) != nullptr; }));
  rt::Instance* first = over_zone(f.game, kNoteTypes);
  press_tap(f);
  EXPECT_EQ(s.marcador, 1);
  EXPECT_EQ(starts(f, "sndClave"), 1);
  EXPECT_EQ(f.game.count("objEstrella"), 1);
  press_tap(f);
  EXPECT_EQ(s.marcador, 2);
  EXPECT_EQ(starts(f, "sndClave"), 1);
  ASSERT_EQ(over_zone(f.game, kNoteTypes), first);
  press_tap(f);
  EXPECT_EQ(s.marcador, 2);
  EXPECT_EQ(zone(f.game)->correcto, 1);
  ASSERT_TRUE(run_until(f, [&] { return s.marcador == 3; }, 100));
  EXPECT_EQ(starts(f, "sndClave"), 2);
  EXPECT_EQ(s.swich, 0);
  // The pending point was paid when the second note was armed, before it reached the zone.
  EXPECT_EQ(over_zone(f.game, kNoteTypes), nullptr);
}

// The extra point of the rest gate's opening at the start, with every note tapped: 41, a pass that adds 41
// to the total and writes it. The results screen then shows no more than 40.
TEST(LessonPlay, TheRestGatesFirstOpeningMakesFortyOneTheCeiling) {
  test::GameFixture f("Ritmica1");
  auto& s = f.state();
  bool extra_done = false;
  play(f, [](int) { return true; }, [&] {
    if (!extra_done && s.marcador == 1) {
      press_tap(f);
      extra_done = true;
    }
  });
  ASSERT_TRUE(extra_done);
  EXPECT_EQ(s.ganar, 1);
  EXPECT_EQ(s.scoretotal, 41);
  EXPECT_EQ(save_file(f).read_real("dato1", "marcador", -1), 41);
  EXPECT_EQ(save_file(f).read_real("dato1", "Score", -1), 41);
  EXPECT_EQ(s.rit[1], 41);
  f.frames(1);
  EXPECT_EQ(s.marcador, 40);
  // More presses earn nothing more: every gate opening has been used.
  test::GameFixture g("Ritmica1");
  play(g, [](int) { return true; }, [&] { press_tap(g); });
  EXPECT_LE(g.state().marcador, 41);
}

// "Menu" leaves for the rhythm world with the counters at 0 and nothing written or stored.
TEST(LessonPlay, MenuLeavesTheLessonWithoutARecord) {
  test::GameFixture f("Ritmica4");
  auto& s = f.state();
  s.scoretotal = 77;
  s.rit[4] = 12;
  play(f, [](int) { return true; }, [&] {
    if (s.contador == 10) f.press("objMundosRit");
  });
  EXPECT_EQ(f.game.room_name(), "MundoRitmica");
  EXPECT_EQ(s.contador, 0);
  EXPECT_EQ(s.marcador, 0);
  EXPECT_EQ(s.scoretotal, 77);
  EXPECT_EQ(s.rit[4], 12);
  EXPECT_EQ(f.store.files.count("estadisticas.ini"), 0u);
  EXPECT_EQ(starts(f, "sndBotones"), 1);
  EXPECT_EQ(f.copies("sndFondo"), 0);
  EXPECT_EQ(f.copies("sndIntro"), 1);
  ASSERT_FALSE(f.ads.calls.empty());
  EXPECT_EQ(f.ads.calls.back(), "load_interstitial ");
  EXPECT_EQ(f.game.count("o_banner"), 0);
}

// The pause button freezes the lesson between two moments: nothing moves, is created or counted, and
// the next moment comes as much later as the pause lasted.
TEST(LessonPlay, ThePauseButtonHoldsTheLessonAndItsTimeline) {
  constexpr int kPause = 90;
  test::GameFixture f("Ritmica1");
  f.frames(5);
  ASSERT_EQ(f.game.count("objCorchea1"), 1);
  const double x = f.nth("objCorchea1")->x;
  f.press("objPausa");
  f.frames(1);
  const long paused_at = f.game.frame_count();
  f.frames(kPause - 1);
  EXPECT_EQ(f.game.count("objCorchea2"), 0) << "no moment while paused";
  f.press("objPausa");
  f.frames(1);
  EXPECT_EQ(f.game.frame_count() - paused_at, kPause);
  ASSERT_TRUE(run_until(f, [&] { return f.game.count("objCorchea2") == 1; }, 200));
  // The first eighth stood still through the pause: it has moved only in the frames of play.
  const long played = f.game.frame_count() - kPause;
  EXPECT_EQ(f.nth("objCorchea1")->x, velmo::rhythm::layout::kSpawnX - velmo::rhythm::layout::kSpeed * played);
  EXPECT_LT(f.nth("objCorchea1")->x, x);
  EXPECT_EQ(played, velmo::rhythm::lesson_moments(1)[1].step + 1);
}

}  // namespace
