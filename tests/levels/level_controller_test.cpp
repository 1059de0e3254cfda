// A note-reading attempt from the room's start to the results room: notes, answer windows, judging, the
// level-end record.
#include <gtest/gtest.h>

#include <optional>

#include "levels/clefs.h"
#include "runtime/storage.h"
#include "tests/levels/level_play.h"

namespace {

using namespace levels_test;

rt::IniDocument save_file(test::GameFixture& f) { return rt::IniDocument::parse(f.store.files["estadisticas.ini"]); }

TEST(LevelAttempt, TrebleLevelOneAllRightEndsInTheResultsWithTheRecordWritten) {
  test::GameFixture f("Level1");
  vary_notes(f);
  auto& s = f.state();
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
    auto& s = f.state();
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
  if (!run_until(f, [&] { return f.state().contador == 1; })) return -1;
  int n = 0;
  while (shown(f, s) && n < 1000) {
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
      {"LevelF6", Series::Bass, 120, 41},      {"LevelC7", Series::Alto, 60, 41},
      {"Level10", Series::Treble, 60, 41},     {"Level11", Series::Treble, 180, 61},
      {"LevelC19", Series::Alto, 180, 61},     {"Level20", Series::Treble, 120, 61},
      {"LevelF25", Series::Bass, 120, 61},     {"LevelC26", Series::Alto, 60, 61},
      {"LevelF30", Series::Bass, 60, 61},      {"LevelF31", Series::Bass, 120, 81},
      {"Level40", Series::Treble, 120, 81},    {"LevelF41", Series::Bass, 60, 81},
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
    EXPECT_EQ(f.state().contador, t.end_count);
    EXPECT_EQ(f.state().marcador, 0);
    EXPECT_EQ(starts(f, "sndIncorrecto"), t.end_count - 1);
  }
}

// At every boundary of the points tiers: the pass mark passes and one point less fails. The attempt is
// brought to its last note by its counters, so the first presentation ends it.
TEST(LevelAttempt, PassMarkAtEveryTierBoundary) {
  const struct {
    const char* room;
    int tier, pass;
  } cases[] = {{"Level10", 40, 35},  {"Level11", 60, 55},   {"LevelF30", 60, 55},  {"LevelF31", 80, 75},
               {"LevelC50", 80, 75}, {"LevelC51", 100, 95}, {"Level80", 100, 95},  {"LevelF81", 200, 195},
               {"LevelC113", 200, 195}};
  for (const auto& c : cases) {
    for (int points : {c.pass, c.pass - 1}) {
      SCOPED_TRACE(std::string(c.room) + " with " + std::to_string(points));
      test::GameFixture f(c.room);
      auto& s = f.state();
      s.contador = c.tier;
      s.marcador = points;
      ASSERT_TRUE(run_until(f, [&] { return f.game.room_name() != c.room; }, 100));
      EXPECT_EQ(s.contador, c.tier + 1);
      EXPECT_EQ(s.ganar, points == c.pass ? 1 : 0);
      EXPECT_EQ(s.scoretotal, points == c.pass ? points : 0);
      EXPECT_EQ(save_file(f).read_real("dato1", "marcador", -1), points);
    }
  }
}

// The creation clears the clef's own flags only: the treble keeps a B1 and the alto a C left by another
// clef; the bass clears all fourteen.
TEST(LevelAttempt, CreationClearsTheFlagsOfItsClef) {
  const struct {
    const char* room;
    std::optional<Flag> kept;
  } cases[] = {{"Level1", Flag::B1}, {"LevelF1", std::nullopt}, {"LevelC1", Flag::C}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room);
    test::GameFixture f("Menu");
    auto& s = f.state();
    for (int i = 0; i < velmo::levels::kFlags; ++i) velmo::levels::flag(s, Flag(i)) = 1;
    f.game.goto_room(c.room);
    f.frames(1);
    ASSERT_EQ(f.game.room_name(), c.room);
    for (int i = 0; i < velmo::levels::kFlags; ++i)
      EXPECT_EQ(velmo::levels::flag(s, Flag(i)), Flag(i) == c.kept ? 1 : 0) << velmo::levels::flag_name(Flag(i));
  }
}

// A current level put outside 1..113 or between two levels (as the automation interface can) plays as
// the nearest whole level, from the rules to the HUD, the star slots and the record.
TEST(LevelAttempt, AStrangeCurrentLevelPlaysAsTheNearestLevel) {
  const struct {
    double set;
    int level, window;
    bool hints;
    int first_slot;  // marcador that lights the first star slot
  } cases[] = {{1e300, 113, 30, false, 195}, {-7, 1, 180, true, 35}, {4.9, 5, 120, true, 35}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    test::GameFixture f("Level1");
    vary_notes(f);
    auto& s = f.state();
    s.nivel = c.set;
    ASSERT_TRUE(run_until(f, [&] { return s.contador == 1; }));
    f.frames(1);
    auto level_text = f.canvas.texts(std::to_string(c.level));
    EXPECT_TRUE(std::any_of(level_text.begin(), level_text.end(), [](const auto& t) { return t.y == 60; }));
    EXPECT_EQ(f.canvas.texts(hint_of(*shown(f, Series::Treble))).size(), c.hints ? 2u : 0u);
    int open = 1;
    while (shown(f, Series::Treble) && open < 1000) {
      f.frames(1);
      ++open;
    }
    EXPECT_EQ(open, c.window);
    s.marcador = c.first_slot - 1;
    f.frames(1);
    EXPECT_EQ(f.game.count("objEstrellaMundos"), 0);
    s.marcador = c.first_slot;
    f.frames(1);
    EXPECT_EQ(f.game.count("objEstrellaMundos"), 1);
    s.marcador = 0;
    ASSERT_TRUE(run_until(f, [&] { return f.game.room_name() != "Level1"; }, 40000));
    EXPECT_EQ(save_file(f).read_real("dato1", "nivel", -1), c.level);
  }
}

TEST(LevelAttempt, TheLevelComesFromTheRoomWhateverWasSetBefore) {
  test::GameFixture f("LevelF57");
  auto& s = f.state();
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
  auto& s = f.state();
  f.frames(30);
  f.tap("objDo");
  EXPECT_EQ(s.correcto, -1);
  EXPECT_EQ(s.swich, 0);
  EXPECT_EQ(starts(f, "sndIncorrecto"), 1);
  EXPECT_EQ(f.game.count("objEstrellaFail"), 1);

  f.frames(60 - 32);  // the first presentation, one second after the start, finds answering closed
  EXPECT_EQ(s.contador, 0);
  EXPECT_FALSE(shown(f, Series::Treble));
  f.frames(180);  // its window closes without a sound, since the tap was judged
  EXPECT_EQ(starts(f, "sndIncorrecto"), 1);
  EXPECT_EQ(s.swich, 1);
  f.frames(2);
  EXPECT_EQ(s.contador, 1);
  EXPECT_TRUE(shown(f, Series::Treble));
  EXPECT_EQ(s.correcto, 0);
}

TEST(LevelAttempt, ATapInTheGapBetweenWindowsIsWrong) {
  test::GameFixture f("Level7");
  vary_notes(f);
  auto& s = f.state();
  ASSERT_TRUE(run_until(f, [&] { return s.contador == 1; }));
  f.frames(59);
  ASSERT_TRUE(shown(f, Series::Treble));
  f.frames(1);  // the window has closed: the note was missed
  ASSERT_FALSE(shown(f, Series::Treble));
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
  auto& s = f.state();
  ASSERT_TRUE(run_until(f, [&] { return s.contador == 1; }));
  const Flag note = *shown(f, Series::Treble);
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
  auto& s = f.state();
  ASSERT_TRUE(run_until(f, [&] { return s.contador == 1; }));
  const Flag note = *shown(f, Series::Treble);
  f.tap(right_button(Series::Treble, note));
  f.tap(wrong_button(Series::Treble, note));
  f.tap(right_button(Series::Treble, note));
  EXPECT_EQ(s.marcador, 1);
  EXPECT_EQ(s.correcto, 1);
  EXPECT_EQ(starts(f, "sndAcierto"), 1);
  EXPECT_EQ(starts(f, "sndIncorrecto"), 0);
  EXPECT_TRUE(shown(f, Series::Treble));  // the answered note stays for its whole window
  f.frames(180 - 6);
  EXPECT_FALSE(shown(f, Series::Treble));
  EXPECT_EQ(starts(f, "sndIncorrecto"), 0);
}

// The presentation that reaches the end count is never answered, even by a tap in its own frame.
TEST(LevelAttempt, ATapOnTheLastPresentationIsNotJudged) {
  test::GameFixture f("Level10");
  vary_notes(f);
  auto& s = f.state();
  s.contador = 39;
  ASSERT_TRUE(run_until(f, [&] { return s.contador == 40; }));
  f.tap(right_button(Series::Treble, *shown(f, Series::Treble)));
  ASSERT_TRUE(run_until(f, [&] { return !shown(f, Series::Treble); }));
  f.frames(1);
  for (int name = 0; name < 7; ++name) f.press(button(Series::Treble, name));
  f.frames(1);
  EXPECT_EQ(f.game.room_name(), "roomResultado");
  EXPECT_EQ(s.contador, 41);
  EXPECT_EQ(s.marcador, 1);
  EXPECT_EQ(starts(f, "sndAcierto"), 1);
  EXPECT_EQ(starts(f, "sndIncorrecto"), 0);
}

// The name row starts at 550 in the treble and at 600 in the bass and alto; a counter set from outside
// shows in plain digits however large.
TEST(LevelAttempt, HudShowsLevelPointsCountAndName) {
  const struct {
    const char* room;
    const char* level;
    double name_x;
  } rooms[] = {{"LevelF12", "12", 600}, {"Level5", "5", 550}, {"LevelC113", "113", 600}};
  for (const auto& r : rooms) {
    SCOPED_TRACE(r.room);
    test::GameFixture f(r.room);
    auto& s = f.state();
    s.Nombre = {"A", "n", "a", "", "", "", "", "", "", ""};
    s.marcador = 7;
    s.contador = 1e20;
    f.frames(1);
    const rt::Colour green = rt::make_colour(0, 128, 0);
    struct Text {
      const char* s;
      double x, y;
      rt::Colour colour;
    } texts[] = {{"NIVEL:", 550, 60, rt::kBlack},
                 {r.level, 720, 60, green},
                 {"PUNTOS:", 550, 100, rt::kBlack},
                 {"7", 720, 100, green},
                 {"CUENTA:", 550, 140, rt::kBlack},
                 {"100000000000000000000", 720, 140, green},
                 {"A", r.name_x, 20, rt::kBlack},
                 {"n", r.name_x + 30, 20, rt::kBlack},
                 {"a", r.name_x + 60, 20, rt::kBlack}};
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
}

TEST(LevelAttempt, CreationSwitchesToThePlayTrackAndOpensAnswering) {
  test::GameFixture f("LevelC5");
  EXPECT_EQ(f.copies("sndFondo"), 1);
  EXPECT_EQ(f.copies("sndIntro"), 0);
  EXPECT_EQ(f.state().swich, 1);
  for (const char* slot : {"objEstrellabloc", "objEstrellabloc2", "objEstrellabloc3"}) EXPECT_EQ(f.game.count(slot), 1);
  EXPECT_EQ(f.nth("objEstrellabloc2")->x, 830);
  EXPECT_EQ(f.nth("objEstrellabloc2")->y, 15);
}

}  // namespace
