// The random rhythm drill: 40 notes at random, its length, what it hands to the results screen, and what
// it leaves alone.
#include <gtest/gtest.h>

#include "rhythm/drill.h"
#include "shell/drill_mark.h"
#include "tests/rhythm/lesson_play.h"

namespace {

using namespace rhythm_test;

// A clock that always reads the same, so every reseeded draw gives the same note; one that draws `nota`.
rt::Random always(int nota) {
  for (std::uint64_t seed = 1;; ++seed) {
    rt::Random r([seed] { return seed; });
    r.reseed_from_clock();
    if (r.range(1, 2) == nota) return rt::Random([seed] { return seed; });
  }
}

struct Length {
  int nota;
  const char* type;
  int pause;    // frames of the pause screen, from the 100th frame on
  long frames;  // from the room's start to the change of room, at 60 frames a second
};

// One second before the first note, then a second after each quarter or half a second after each eighth:
// 41 s for 40 quarters, 21 s for 40 eighths; a pause adds its length.
TEST(RhythmDrill, FortyQuartersLastFortyOneSecondsAndFortyEighthsTwentyOne) {
  const Length cases[] = {
      {1, "objNegra", 0, 41 * 60}, {2, "objCorchea", 0, 21 * 60}, {2, "objCorchea", 150, 21 * 60 + 150}};
  for (const Length& c : cases) {
    SCOPED_TRACE(c.type);
    test::GameFixture f("PracticaRitmica");
    f.game.random() = always(c.nota);
    Census census;
    auto* drill = dynamic_cast<velmo::rhythm::DrillController*>(f.nth("objClaveRitmica"));
    ASSERT_NE(drill, nullptr);
    while (f.game.room_name() == "PracticaRitmica" && f.game.frame_count() < 5000) {
      f.frames(1);
      census.look(f.game);
      if (f.game.frame_count() == 59) {
        EXPECT_EQ(census.count(c.type), 0) << "the first note comes after a second";
      }
      if (c.pause && f.game.frame_count() == 99) f.press("objPausa");
      if (c.pause && f.game.frame_count() == 99 + c.pause) f.press("objPausa");
    }
    EXPECT_EQ(f.game.frame_count(), c.frames);
    EXPECT_EQ(f.game.room_name(), "roomResultadoRitmica");
    EXPECT_EQ(census.count(c.type), 40);
    EXPECT_EQ(census.count("objNegra") + census.count("objCorchea"), 40);
  }
}

// A drill played with every note tapped: no wrong tap is possible, the results get the points and the
// count reached when it ended (the last notes never reach the end line), and nothing of the lessons'
// state or the save file changes.
TEST(RhythmDrill, HandsOverItsCountsAndTouchesNoLessonState) {
  test::GameFixture f("PracticaRitmica");
  auto& s = f.state();
  s.nivelR = 6;
  s.ganar = 0;
  s.scoretotal = 50;
  s.rit[6] = 33;
  const int notes = play(f, [](int) { return true; });
  EXPECT_EQ(f.game.room_name(), "roomResultadoRitmica");
  EXPECT_TRUE(velmo::drill_just_ended(f.game));
  EXPECT_LT(notes, 40);
  EXPECT_EQ(s.marcador, notes);
  EXPECT_LT(s.contador, 40);
  EXPECT_GT(s.contador, 30);
  EXPECT_EQ(starts(f, "sndIncorrecto"), 0);
  EXPECT_EQ(s.nivelR, 6);
  EXPECT_EQ(s.ganar, 0);
  EXPECT_EQ(s.scoretotal, 50);
  // No level-end record; the rhythm results screen keeps the last lesson's score as it was.
  const rt::IniDocument doc = save_file(f);
  EXPECT_EQ(doc.read_real("dato1", "marcador", -1), -1);
  EXPECT_EQ(doc.read_real("dato1", "nivelR", -1), -1);
  EXPECT_EQ(s.rit[6], 33);
  EXPECT_EQ(doc.read_real("dato3", "rit6", -1), 33);
  f.frames(1);
  EXPECT_FALSE(velmo::drill_just_ended(f.game));
}

// A lesson's end leaves no mark of a drill behind.
TEST(RhythmDrill, ALessonEndIsNoDrill) {
  test::GameFixture f("Ritmica1");
  play(f, [](int) { return true; });
  ASSERT_EQ(f.game.room_name(), "roomResultadoRitmica");
  EXPECT_FALSE(velmo::drill_just_ended(f.game));
}

// "Práctica" on the rhythm world leads to the drill with a click; the drill starts the play track.
TEST(RhythmDrill, ItsButtonOnTheRhythmWorldOpensTheDrill) {
  test::GameFixture f("MundoRitmica");
  f.frames(1);
  f.tap("objBotonPracticaRitmica");
  EXPECT_EQ(f.game.room_name(), "PracticaRitmica");
  EXPECT_EQ(starts(f, "sndBotones"), 1);
  EXPECT_EQ(f.copies("sndFondo"), 1);
  EXPECT_EQ(f.copies("sndIntro"), 0);
}

}  // namespace
