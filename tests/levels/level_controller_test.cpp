// A note-reading attempt from the room's start to the results room: notes, answer windows, judging, the
// level-end record.
#include <gtest/gtest.h>

#include "levels/clefs.h"
#include "runtime/storage.h"
#include "tests/levels/level_play.h"

namespace {

using namespace levels_test;

rt::IniDocument save_file(test::GameFixture& f) { return rt::IniDocument::parse(f.store.files["estadisticas.ini"]); }

TEST(LevelAttempt, TrebleLevelOneAllRightEndsInTheResultsWithTheRecordWritten) {
  test::GameFixture f("Level1");
  vary_notes(f);
  auto& s = velmo::state();
  EXPECT_EQ(play_level(f, Series::Treble, [](int) { return true; }), 40);

  EXPECT_EQ(f.game.room_name(), "roomResultado");
  EXPECT_EQ(s.marcador, 40);
  EXPECT_EQ(s.contador, 41);
  EXPECT_EQ(s.ganar, 1);
  EXPECT_EQ(s.scoretotal, 40);
  EXPECT_EQ(starts(f, "sndAcierto"), 40);
  EXPECT_EQ(starts(f, "sndIncorrecto"), 0);
  ASSERT_TRUE(f.store.files.count("estadisticas.ini"));
  const std::string text = f.store.files["estadisticas.ini"];
  rt::IniDocument doc = save_file(f);
  EXPECT_EQ(doc.read_real("dato1", "nivel", -1), 1);
  EXPECT_EQ(doc.read_real("dato1", "Score", -1), 40);
  EXPECT_EQ(doc.read_real("dato1", "marcador", -1), 40);
  EXPECT_LT(text.find("nivel"), text.find("Score"));
  EXPECT_LT(text.find("Score"), text.find("marcador"));
}

struct Judgement {
  const char* room;
  Series series;
  int right;  // notes answered right; the others wrong
  double ganar;
  const char* results;
  const char* level_key;
  int level;
  int tier;
};

// Level 10 passes with 35 of 40 and level 11 with 55 of 60; one less fails. A fail keeps its counts too.
TEST(LevelAttempt, PassMarkDecidesAndTheRecordIsWrittenEitherWay) {
  const Judgement cases[] = {
      {"Level10", Series::Treble, 35, 1, "roomResultado", "nivel", 10, 40},
      {"Level10", Series::Treble, 34, 0, "roomResultado", "nivel", 10, 40},
      {"LevelF11", Series::Bass, 55, 1, "roomResultadosF", "nivelF", 11, 60},
      {"LevelC11", Series::Alto, 54, 0, "roomResultadosC", "nivelC", 11, 60},
  };
  for (const Judgement& c : cases) {
    SCOPED_TRACE(std::string(c.room) + " with " + std::to_string(c.right));
    test::GameFixture f(c.room);
    vary_notes(f);
    auto& s = velmo::state();
    s.scoretotal = 100;
    play_level(f, c.series, [&](int k) { return k < c.right; });
    EXPECT_EQ(f.game.room_name(), c.results);
    EXPECT_EQ(s.contador, c.tier + 1);
    EXPECT_EQ(s.marcador, c.right);
    EXPECT_EQ(s.ganar, c.ganar);
    const double total = c.ganar == 1 ? 100 + c.right : 100;
    EXPECT_EQ(s.scoretotal, total);
    rt::IniDocument doc = save_file(f);
    EXPECT_EQ(doc.read_real("dato1", c.level_key, -1), c.level);
    EXPECT_EQ(doc.read_real("dato1", "Score", -1), total);
    EXPECT_EQ(doc.read_real("dato1", "marcador", -1), c.right);
  }
}

// The first presentation, then the frames until its window closes (the flag goes back to 0).
int first_window(test::GameFixture& f, Series s) {
  if (!run_until(f, [&] { return velmo::state().contador == 1; })) return -1;
  int n = 0;
  while (shown(s) && n < 1000) {
    f.frames(1);
    ++n;
  }
  return n;
}

struct Tier {
  const char* room;
  Series series;
  int window;  // frames at 60 fps
  int end_count;
};

TEST(LevelAttempt, AnswerWindowAndNoteCountFollowTheLevelTiers) {
  const Tier tiers[] = {
      {"Level3", Series::Treble, 180, 41},     {"Level4", Series::Treble, 120, 41},
      {"Level10", Series::Treble, 60, 41},     {"Level11", Series::Treble, 180, 61},
      {"LevelF30", Series::Bass, 60, 61},      {"LevelF31", Series::Bass, 120, 81},
      {"LevelC50", Series::Alto, 60, 81},      {"LevelC51", Series::Alto, 60, 101},
      {"Level60", Series::Treble, 60, 101},    {"LevelF61", Series::Bass, 40, 101},
      {"Level80", Series::Treble, 40, 101},    {"Level81", Series::Treble, 40, 201},
      {"LevelF100", Series::Bass, 40, 201},    {"LevelC101", Series::Alto, 30, 201},
      {"LevelC113", Series::Alto, 30, 201},
  };
  for (const Tier& t : tiers) {
    SCOPED_TRACE(t.room);
    test::GameFixture f(t.room);
    vary_notes(f);
    EXPECT_EQ(first_window(f, t.series), t.window);
    // Nobody answers: every note is missed and the attempt ends at the presentation after the last one.
    const int gap = 2;
    ASSERT_TRUE(run_until(f, [&] { return f.game.room_name() != t.room; }, (t.window + gap) * t.end_count + 100));
    EXPECT_EQ(velmo::state().contador, t.end_count);
    EXPECT_EQ(velmo::state().marcador, 0);
    EXPECT_EQ(starts(f, "sndIncorrecto"), t.end_count - 1);
  }
}

TEST(LevelAttempt, TheLevelComesFromTheRoomWhateverWasSetBefore) {
  test::GameFixture f("LevelF57");
  auto& s = velmo::state();
  EXPECT_EQ(s.nivelF, 57);
  EXPECT_EQ(s.nivel, 1);
  EXPECT_EQ(s.nivelC, 1);
  s.nivelF = 3;
  f.game.goto_room("LevelF12");  // as the next-or-retry button does, setting no level
  f.frames(1);
  EXPECT_EQ(s.nivelF, 12);
}

TEST(LevelAttempt, ATapBeforeTheFirstNoteIsWrongAndTheNextWindowIsEmpty) {
  test::GameFixture f("Level1");
  vary_notes(f);
  auto& s = velmo::state();
  f.frames(30);
  f.tap("objDo");
  EXPECT_EQ(s.correcto, -1);
  EXPECT_EQ(s.swich, 0);
  EXPECT_EQ(starts(f, "sndIncorrecto"), 1);
  EXPECT_EQ(f.game.count("objEstrellaFail"), 1);

  f.frames(60 - 32);  // the first presentation, one second after the start, finds answering closed
  EXPECT_EQ(s.contador, 0);
  EXPECT_FALSE(shown(Series::Treble));
  f.frames(180);  // its window closes without a sound, since the tap was judged
  EXPECT_EQ(starts(f, "sndIncorrecto"), 1);
  EXPECT_EQ(s.swich, 1);
  f.frames(2);
  EXPECT_EQ(s.contador, 1);
  EXPECT_TRUE(shown(Series::Treble));
  EXPECT_EQ(s.correcto, 0);
}

TEST(LevelAttempt, ATapInTheGapBetweenWindowsIsWrong) {
  test::GameFixture f("Level7");
  vary_notes(f);
  auto& s = velmo::state();
  ASSERT_TRUE(run_until(f, [&] { return s.contador == 1; }));
  f.frames(59);
  ASSERT_TRUE(shown(Series::Treble));
  f.frames(1);  // the window has closed: the note was missed
  ASSERT_FALSE(shown(Series::Treble));
  EXPECT_EQ(starts(f, "sndIncorrecto"), 1);
  f.press("objLa");
  f.frames(1);  // the first of the two gap frames
  EXPECT_EQ(s.correcto, -1);
  EXPECT_EQ(starts(f, "sndIncorrecto"), 2);
  f.frames(1);
  EXPECT_EQ(s.contador, 1);  // the presentation after the gap shows nothing
  f.frames(60 + 2);
  EXPECT_EQ(starts(f, "sndIncorrecto"), 2);
  EXPECT_EQ(s.contador, 2);
}

// Timers run before presses: the close counts the note as missed, and the tap falls into the gap.
TEST(LevelAttempt, AWindowCloseAndATapInTheSameFrame) {
  test::GameFixture f("Level10");
  vary_notes(f);
  auto& s = velmo::state();
  ASSERT_TRUE(run_until(f, [&] { return s.contador == 1; }));
  const Flag note = *shown(Series::Treble);
  f.frames(59);
  f.press(right_button(Series::Treble, note));  // applied in the frame the 60-frame window closes
  f.frames(1);
  EXPECT_EQ(s.marcador, 0);
  EXPECT_EQ(s.correcto, -1);
  EXPECT_EQ(s.swich, 0);
  EXPECT_EQ(starts(f, "sndIncorrecto"), 2);
  EXPECT_EQ(f.game.count("objEstrellaFail"), 2);
  EXPECT_EQ(f.game.count("objEstrella"), 0);
  f.frames(2 + 60 + 2);  // an empty window, then the next note
  EXPECT_EQ(s.contador, 2);
  EXPECT_EQ(starts(f, "sndIncorrecto"), 2);
}

TEST(LevelAttempt, OnlyTheFirstTapOfANoteIsJudged) {
  test::GameFixture f("Level1");
  vary_notes(f);
  auto& s = velmo::state();
  ASSERT_TRUE(run_until(f, [&] { return s.contador == 1; }));
  const Flag note = *shown(Series::Treble);
  f.tap(right_button(Series::Treble, note));
  f.tap(wrong_button(Series::Treble, note));
  f.tap(right_button(Series::Treble, note));
  EXPECT_EQ(s.marcador, 1);
  EXPECT_EQ(s.correcto, 1);
  EXPECT_EQ(starts(f, "sndAcierto"), 1);
  EXPECT_EQ(starts(f, "sndIncorrecto"), 0);
  EXPECT_TRUE(shown(Series::Treble));  // the answered note stays for its whole window
  f.frames(180 - 6);
  EXPECT_FALSE(shown(Series::Treble));
  EXPECT_EQ(starts(f, "sndIncorrecto"), 0);
}

// The presentation that reaches the end count is never answered, even by a tap in its own frame.
TEST(LevelAttempt, ATapOnTheLastPresentationIsNotJudged) {
  test::GameFixture f("Level10");
  vary_notes(f);
  auto& s = velmo::state();
  s.contador = 39;
  ASSERT_TRUE(run_until(f, [&] { return s.contador == 40; }));
  f.tap(right_button(Series::Treble, *shown(Series::Treble)));
  ASSERT_TRUE(run_until(f, [&] { return !shown(Series::Treble); }));
  f.frames(1);
  for (int name = 0; name < 7; ++name) f.press(button(Series::Treble, name));
  f.frames(1);
  EXPECT_EQ(f.game.room_name(), "roomResultado");
  EXPECT_EQ(s.contador, 41);
  EXPECT_EQ(s.marcador, 1);
  EXPECT_EQ(starts(f, "sndAcierto"), 1);
  EXPECT_EQ(starts(f, "sndIncorrecto"), 0);
}

TEST(LevelAttempt, HudShowsLevelPointsCountAndName) {
  test::GameFixture f("LevelF12");
  auto& s = velmo::state();
  s.Nombre = {"A", "n", "a", "", "", "", "", "", "", ""};
  s.marcador = 7;
  s.contador = 9;
  f.frames(1);
  const rt::Colour green = rt::make_colour(0, 128, 0);
  struct Text {
    const char* s;
    double x, y;
    rt::Colour colour;
  } texts[] = {{"NIVEL:", 550, 60, rt::kBlack},  {"12", 720, 60, green},  {"PUNTOS:", 550, 100, rt::kBlack},
               {"7", 720, 100, green},           {"CUENTA:", 550, 140, rt::kBlack}, {"9", 720, 140, green},
               {"A", 600, 20, rt::kBlack},       {"n", 630, 20, rt::kBlack},        {"a", 660, 20, rt::kBlack}};
  for (const Text& t : texts) {
    SCOPED_TRACE(t.s);
    auto calls = f.canvas.texts(t.s);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].x, t.x);
    EXPECT_EQ(calls[0].y, t.y);
    EXPECT_EQ(calls[0].state.colour, t.colour);
    EXPECT_EQ(calls[0].state.font, "fontMarcador");
  }
  EXPECT_TRUE(f.canvas.texts("").empty());
}

TEST(LevelAttempt, CreationSwitchesToThePlayTrackAndOpensAnswering) {
  test::GameFixture f("LevelC5");
  EXPECT_EQ(f.copies("sndFondo"), 1);
  EXPECT_EQ(f.copies("sndIntro"), 0);
  EXPECT_EQ(velmo::state().swich, 1);
  for (const char* slot : {"objEstrellabloc", "objEstrellabloc2", "objEstrellabloc3"}) EXPECT_EQ(f.game.count(slot), 1);
  EXPECT_EQ(f.nth("objEstrellabloc2")->x, 830);
  EXPECT_EQ(f.nth("objEstrellabloc2")->y, 15);
}

}  // namespace
