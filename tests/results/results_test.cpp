// The results screens of the four series: the stored level score, the rows, the rhythm cap, and the three
// buttons with the room each opens, the counters they leave and the series they write.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "runtime/storage.h"
#include "shell/state.h"
#include "shell/tracks.h"
#include "tests/harness.h"

namespace {

// One series as the tests name it, written out rather than taken from the game's own table.
struct Series {
  const char* room;
  const char* results;
  // A pointer to member, so one helper can set the current level of whichever series it is given.
  double velmo::SharedState::* level;
  // Gives the address of the score of level n, so tests can both plant and read it. Levels count
  // from 1, and n is used as the index unchanged.
  double* (*score)(velmo::SharedState& s, int n);
  int last;
  // Treble and rhythm share "dato3", so only the key prefix keeps their scores apart.
  const char* section;
  const char* key;  // key prefix in the file
  // The three buttons from left to right: next is captioned "Proximo" or "Repetir", list "Niveles"
  // and menu "MENU".
  const char* next;
  const char* list;
  const char* menu;
};

const Series kTreble{"roomResultado", "objResultado", &velmo::SharedState::nivel,
                     [](velmo::SharedState& s, int n) { return &s.sol[n]; }, 113, "dato3", "sol",
                     "objBotonResultadosSol", "objLevelSol", "objBotonVolverMenuSol"};
const Series kBass{"roomResultadosF", "objResultadoF", &velmo::SharedState::nivelF,
                   [](velmo::SharedState& s, int n) { return &s.Fa[n]; }, 113, "dato4", "fa",
                   "objBotonResultadosFa", "objLevelFa", "objBotonVolverMenuFa"};
const Series kAlto{"roomResultadosC", "objResultadosC", &velmo::SharedState::nivelC,
                   [](velmo::SharedState& s, int n) { return &s.do_[n]; }, 113, "dato5", "do",
                   "objBotonResultadosDo", "objLevelDo", "objBotonVolverMenuDo"};
const Series kRhythm{"roomResultadoRitmica", "objResultadosRitmica", &velmo::SharedState::nivelR,
                     [](velmo::SharedState& s, int n) { return &s.rit[n]; }, 11, "dato3", "rit",
                     "objBotonResultadosRit", "objLevelRit", "objBotonVolverMenuRit"};
// Holds pointers, not copies, because end_count recognises the rhythm series by its address.
const Series* const kAll[] = {&kTreble, &kBass, &kAlto, &kRhythm};

// The end of an attempt as the level or lesson leaves it, then its results room, drawn once.
void finish_attempt(test::GameFixture& f, const Series& s, double level, double contador, double marcador,
                    double ganar = 1) {
  f.state().*s.level = level;
  f.state().contador = contador;
  f.state().marcador = marcador;
  // 1 stands for a pass and 0 for a fail. It is given apart from the points, so a test must choose
  // the two to agree.
  f.state().ganar = ganar;
  // The state has to be complete before this call, since the results screen stores and saves the
  // score when it starts.
  f.game.goto_room(s.room);
  f.frames(2);
}

// The end count of a level: its points tier plus one; a lesson counts 40.
double end_count(const Series& s, int level) {
  if (&s == &kRhythm) return 40;
  // The upper bounds belong to their tier: level 10 ends at 41 and level 11 at 61, level 80 at 101
  // and level 81 at 201.
  return level <= 10 ? 41 : level <= 30 ? 61 : level <= 50 ? 81 : level <= 80 ? 101 : 201;
}

// Finds the first text of the last frame at exactly this position and colour. Black and white
// copies of a row are told apart this way. An empty answer means that nothing was found.
std::string text_at(const test::GameFixture& f, double x, double y, rt::Colour colour) {
  for (const rt::DrawCall& d : f.canvas.last_frame())
    if (d.kind == rt::DrawCall::Text && d.x == x && d.y == y && d.state.colour == colour) return d.what;
  return "";
}

// Counts starts in the mixer's log, not sounds still playing. Priority and loop flag must match
// too, so a click started with other settings is not counted. The cast serves only to reach the
// log from a const fixture.
int clicks(const test::GameFixture& f) {
  const auto& log = const_cast<rt::Game&>(f.game).mixer().started_log();
  return int(std::count_if(log.begin(), log.end(), [](const rt::SoundStart& s) {
    return s.name == velmo::kClick && s.priority == 100 && !s.loop;
  }));
}

// Counts starts, so a track that was stopped and started again counts twice even though one copy
// plays.
int menu_track_starts(const test::GameFixture& f) {
  const auto& log = const_cast<rt::Game&>(f.game).mixer().started_log();
  return int(std::count_if(log.begin(), log.end(), [](const rt::SoundStart& s) {
    return s.name == velmo::kMenuTrack && s.priority == 100 && s.loop;
  }));
}

// Indexing the map adds an empty entry when there is no file, hence the non-const fixture; the
// result is then an empty document and every read gives its default.
rt::IniDocument save_file(test::GameFixture& f) { return rt::IniDocument::parse(f.store.files["estadisticas.ini"]); }

// ---------------------------------------------------------------------------------------------------------------
// The screen

struct Shown {
  const Series* series;
  double level, contador, marcador;
  const char* points;  // "Puntos Logrados:"
  const char* missed;  // "Puntos Faltantes:"
  double stored;       // the level score afterwards
};

// A level's end count is one above its points, so missed is contador - 1 - marcador: 61 - 1 - 58 =
// 2. A lesson uses 40 - 30 = 10. With 47 points the lesson first caps to 40, which leaves 0 missed
// instead of -7.
TEST(ResultsScreen, StoresThePointsAndShowsTheRows) {
  const Shown cases[] = {
      {&kTreble, 12, 61, 58, "58", "2", 58},  // passed with 58 of 60
      {&kTreble, 1, 41, 12, "12", "28", 12},  // a fail is stored the same way
      {&kBass, 5, 41, 30, "30", "10", 30},
      {&kAlto, 113, 201, 200, "200", "0", 200},
      {&kRhythm, 3, 40, 40, "40", "0", 40},  // a lesson's missed count has no offset
      {&kRhythm, 3, 40, 30, "30", "10", 30},
      {&kRhythm, 5, 40, 47, "40", "0", 47},  // shown capped at 40, stored as it came
  };
  for (const Shown& c : cases) {
    SCOPED_TRACE(std::string(c.series->results) + " level " + std::to_string(int(c.level)) + " with " +
                 std::to_string(int(c.marcador)));
    test::GameFixture f;
    // The total stays 158 in each case: the screen shows it as it stands and does not add the
    // attempt's points, which would give 216 in the first row.
    f.state().scoretotal = 158;
    f.state().nivel = 77;  // the rhythm screen must not show it
    finish_attempt(f, *c.series, c.level, c.contador, c.marcador);
    ASSERT_EQ(f.game.room_name(), c.series->room);
    EXPECT_EQ(f.game.count(c.series->results), 1);
    EXPECT_EQ(*c.series->score(f.state(), int(c.level)), c.stored);
    const struct {
      double y;
      std::string label, value;
    } rows[] = {{244, "Nivel:", std::to_string(int(c.level))},
                {284, "Puntos Logrados:", c.points},
                {324, "Puntos Faltantes:", c.missed},
                {364, "Puntos Globales:", "158"}};
    // Each label and value is drawn twice, in black at its place and in white two pixels up and to
    // the left, so all four texts of a row are checked.
    for (const auto& r : rows) {
      EXPECT_EQ(text_at(f, 250, r.y, rt::kBlack), r.label);
      EXPECT_EQ(text_at(f, 248, r.y - 2, rt::kWhite), r.label);
      EXPECT_EQ(text_at(f, 600, r.y, rt::kBlack), r.value) << r.label;
      EXPECT_EQ(text_at(f, 598, r.y - 2, rt::kWhite), r.value) << r.label;
    }
    auto label = f.canvas.texts("Nivel:");
    ASSERT_FALSE(label.empty());
    EXPECT_EQ(label[0].state.font, "fontMarcador");
    EXPECT_EQ(label[0].state.halign, rt::HAlign::Left);
    EXPECT_EQ(label[0].state.valign, rt::VAlign::Top);
  }
}

// The cap changes marcador itself, while the level score keeps the uncapped 47 in memory and in
// the file.
TEST(ResultsScreen, TheRhythmCapHoldsUntilAButtonResetsTheCounters) {
  test::GameFixture f;
  finish_attempt(f, kRhythm, 5, 40, 47);
  f.frames(30);
  EXPECT_EQ(f.state().marcador, 40);
  // Thirty more frames have passed with marcador at 40. Storing the score again on each frame
  // would have replaced 47 by the capped value.
  EXPECT_EQ(f.state().rit[5], 47);
  EXPECT_EQ(text_at(f, 600, 284, rt::kBlack), "40");
  f.tap(kRhythm.menu);
  EXPECT_EQ(f.state().marcador, 0);
  EXPECT_EQ(save_file(f).read_real("dato3", "rit5", -1), 47);
}

// Every level gets its own number beforehand, so a write to the wrong level shows up. The new 7
// must replace a score above 1000: the last attempt counts, not the best one.
TEST(ResultsScreen, EachLevelStoresItsOwnScoreOnly) {
  for (const Series* s : kAll) {
    // The first, a middle and the last level: 1, 56 and 113 for the note series, 1, 5 and 11 for
    // rhythm.
    for (int level : {1, s->last / 2, s->last}) {
      SCOPED_TRACE(std::string(s->results) + " level " + std::to_string(level));
      test::GameFixture f;
      for (int n = 1; n <= s->last; ++n) *s->score(f.state(), n) = 1000 + n;
      finish_attempt(f, *s, level, end_count(*s, level), 7);  // lower than what was stored
      for (int n = 1; n <= s->last; ++n) EXPECT_EQ(*s->score(f.state(), n), n == level ? 7 : 1000 + n) << n;
    }
  }
}

// The values lie below the range, just past its end, between two levels and under zero. 12.5 must
// not be rounded into a neighbour's score. The screen still has to give a way out, so the next
// button must exist.
TEST(ResultsScreen, ALevelOutsideTheSeriesStoresNothingButIsShown) {
  for (double level : {0.0, 114.0, 12.5, -3.0}) {
    SCOPED_TRACE(level);
    test::GameFixture f;
    finish_attempt(f, kTreble, level, 41, 33);
    for (int n = 1; n <= 113; ++n) EXPECT_EQ(f.state().sol[n], 0) << n;
    EXPECT_EQ(f.game.count(kTreble.next), 1);
  }
  test::GameFixture f;
  finish_attempt(f, kTreble, 114, 41, 33);
  EXPECT_EQ(text_at(f, 600, 244, rt::kBlack), "114");
}

// Places are 30 apart from x = 600. The empty third slot keeps its place at 660, so "s" stands at
// 690 and does not close up.
TEST(ResultsScreen, NameRowKeepsItsTenPlaces) {
  test::GameFixture f;
  f.state().Nombre = {"L", "u", "", "s"};  // an empty slot leaves its place blank
  finish_attempt(f, kBass, 3, 41, 40);
  EXPECT_EQ(text_at(f, 600, 20, rt::kBlack), "L");
  EXPECT_EQ(text_at(f, 630, 20, rt::kBlack), "u");
  EXPECT_EQ(text_at(f, 690, 20, rt::kBlack), "s");
  EXPECT_EQ(text_at(f, 688, 18, rt::kWhite), "s");
  int name_texts = 0;
  for (const rt::DrawCall& d : f.canvas.last_frame())
    if (d.kind == rt::DrawCall::Text && (d.y == 20 || d.y == 18)) ++name_texts;
  // Three letters in two copies each; the empty slot adds none.
  EXPECT_EQ(name_texts, 6);
}

TEST(ResultsScreen, ButtonsStandAtTheirPlacesFromTheFirstFrame) {
  for (const Series* s : kAll) {
    SCOPED_TRACE(s->results);
    test::GameFixture f;
    // finish_attempt runs just two frames, so a button that is made late or slides into place
    // would be missed or found at the wrong spot.
    finish_attempt(f, *s, 1, end_count(*s, 1), 40);
    rt::Instance* screen = f.nth(s->results);
    ASSERT_NE(screen, nullptr);
    const char* order[] = {s->next, s->list, s->menu};
    const double dx[] = {96, 400, 700};
    for (int b = 0; b < 3; ++b) {
      rt::Instance* button = f.nth(order[b]);
      ASSERT_NE(button, nullptr) << order[b];
      // The horizontal places are relative to the screen object, while the height of 460 is fixed
      // in the room.
      EXPECT_EQ(button->x, screen->x + dx[b]);
      EXPECT_EQ(button->y, 460);
      EXPECT_EQ(f.game.count(order[b]), 1);
    }
    // Three separate keys a finger can find.
    EXPECT_FALSE(f.nth(s->next)->overlaps(*f.nth(s->list)));
    EXPECT_FALSE(f.nth(s->list)->overlaps(*f.nth(s->menu)));
  }
}

TEST(ResultsScreen, TheSeriesIsSavedWhenTheScreenStarts) {
  // A child who closes the game here keeps the attempt.
  test::GameFixture f;
  f.store.files["estadisticas.ini"] = "[dato3]\nsol4=55\nrit2=9\n";
  // No button is pressed in this test, so what the file holds afterwards was written by the screen
  // itself.
  finish_attempt(f, kTreble, 4, 41, 36);
  rt::IniDocument doc = save_file(f);
  // The planted file has no sol113, so the default of -1 would come back if only the level just
  // played were saved.
  EXPECT_EQ(doc.read_real("dato3", "sol4", -1), 36);
  EXPECT_EQ(doc.read_real("dato3", "sol113", -1), 0);
  // The rhythm score sits in the same section and is not part of the treble series, so this save
  // must leave it alone.
  EXPECT_EQ(doc.read_real("dato3", "rit2", -1), 9);
}

// ---------------------------------------------------------------------------------------------------------------
// The buttons

struct Press {
  // One outcome at one level, tried with each of the three buttons. The menu button needs no field
  // because it leads to "Seleccion" in every case.
  const Series* series;
  int level;
  double ganar;
  const char* next_room;  // where "Proximo" or "Repetir" leads
  const char* world;      // where "Niveles" leads
};

// A pass opens the following level, except after the last one (113, or 11 for rhythm), where there
// is none and the world list opens. A fail opens the same level again, the last one included.
TEST(ResultsButtons, EveryButtonLeadsOnResetsTheCountersAndSavesTheSeries) {
  const Press cases[] = {
      {&kTreble, 1, 1, "Level2", "MundosSol"},          {&kTreble, 112, 1, "Level113", "MundosSol"},
      {&kTreble, 113, 1, "MundosSol", "MundosSol"},     {&kTreble, 1, 0, "Level1", "MundosSol"},
      {&kTreble, 112, 0, "Level112", "MundosSol"},      {&kTreble, 113, 0, "Level113", "MundosSol"},
      {&kBass, 1, 1, "LevelF2", "MundosFa"},            {&kBass, 112, 1, "LevelF113", "MundosFa"},
      {&kBass, 113, 1, "MundosFa", "MundosFa"},         {&kBass, 1, 0, "LevelF1", "MundosFa"},
      {&kBass, 112, 0, "LevelF112", "MundosFa"},        {&kBass, 113, 0, "LevelF113", "MundosFa"},
      {&kAlto, 1, 1, "LevelC2", "MundosDo"},            {&kAlto, 112, 1, "LevelC113", "MundosDo"},
      {&kAlto, 113, 1, "MundosDo", "MundosDo"},         {&kAlto, 1, 0, "LevelC1", "MundosDo"},
      {&kAlto, 112, 0, "LevelC112", "MundosDo"},        {&kAlto, 113, 0, "LevelC113", "MundosDo"},
      {&kRhythm, 10, 1, "Ritmica11", "MundoRitmica"},   {&kRhythm, 11, 1, "MundoRitmica", "MundoRitmica"},
      {&kRhythm, 3, 1, "Ritmica4", "MundoRitmica"},     {&kRhythm, 10, 0, "Ritmica10", "MundoRitmica"},
      {&kRhythm, 11, 0, "Ritmica11", "MundoRitmica"},   {&kRhythm, 3, 0, "Ritmica3", "MundoRitmica"},
  };
  for (const Press& c : cases) {
    const Series& s = *c.series;
    const struct {
      const char* button;
      const char* room;
      int clicks;
    } buttons[] = {{s.next, c.next_room, 1}, {s.list, c.world, 2}, {s.menu, "Seleccion", 2}};
    // Each button gets a new game, because a press leaves the room and resets the counters. The
    // next button clicks once, the other two twice.
    for (const auto& b : buttons) {
      SCOPED_TRACE(std::string(b.button) + " after " + (c.ganar == 1 ? "a pass" : "a fail") + " at level " +
                   std::to_string(c.level));
      test::GameFixture f;
      // The file holds an older attempt at this level and a level that memory no longer has.
      f.store.files["estadisticas.ini"] = std::string("[") + s.section + "]\n" + s.key + "2=99\n" + s.key +
                                          std::to_string(c.level) + "=5\n";
      *s.score(f.state(), 2) = 0;
      *s.score(f.state(), 7) = 31;
      // A pass at level 1 has 41 - 2 = 39 points and a lesson 40 - 2 = 38, which stays below the
      // rhythm cap, so the stored and shown values agree. A fail has 3.
      const double points = c.ganar == 1 ? end_count(s, c.level) - 2 : 3;
      finish_attempt(f, s, c.level, end_count(s, c.level), points, c.ganar);
      // Forgets what was started on the way here, so the counts below belong to the press. The
      // play track is then started by hand, to show that a press leading to a list or the menu
      // stops it.
      f.game.mixer().clear_log();
      f.game.mixer().play(velmo::kPlayTrack, 100, true);
      const std::vector<std::string> ads_before = f.ads.calls;
      f.tap(b.button);
      // Keeps only the calls made after the tap by skipping as many as were logged before it. The
      // entry is compared whole, including its closing space.
      const std::vector<std::string> ads(f.ads.calls.begin() + long(ads_before.size()), f.ads.calls.end());
      EXPECT_EQ(std::count(ads.begin(), ads.end(), "load_interstitial "), 1) << "one interstitial request";

      EXPECT_EQ(f.game.room_name(), b.room);
      EXPECT_EQ(f.state().contador, 0);
      EXPECT_EQ(f.state().marcador, 0);
      EXPECT_EQ(clicks(f), b.clicks);
      EXPECT_EQ(menu_track_starts(f), 1);
      // In a level room its controller has switched back already.
      const bool to_level = std::string(b.room).rfind("Level", 0) == 0 || std::string(b.room).rfind("Ritmica", 0) == 0;
      // The test above is for a prefix: "MundoRitmica" contains "Ritmica" but does not begin with
      // it, so it rightly counts as a list and not as a lesson.
      if (!to_level) {
        EXPECT_EQ(f.state().*s.level, c.level);  // only a level's controller sets it again
        EXPECT_FALSE(f.game.mixer().is_playing(velmo::kPlayTrack));
        EXPECT_EQ(f.game.mixer().copies(velmo::kMenuTrack), 1);
      }
      rt::IniDocument doc = save_file(f);
      for (int n = 1; n <= s.last; ++n) {
        // Memory wins over the file: level 2 stood at 99 on disk and must become 0, and level 7
        // must appear with 31. No case plays level 2 or 7, so the planted scores never clash with
        // the attempt's own.
        const double want = n == c.level ? points : n == 7 ? 31 : 0;
        EXPECT_EQ(doc.read_real(s.section, s.key + std::to_string(n), -1), want) << s.key << n;
      }
    }
  }
}

// Compares the whole text of the file, so order, number format and stray keys or sections all
// count. The lookups of a parsed document would let them pass.
TEST(ResultsButtons, EveryPressWritesEveryKeyOfTheSeriesInRisingOrderAndNoOther) {
  for (const Series* s : kAll) {
    for (const char* button : {s->next, s->list, s->menu}) {
      SCOPED_TRACE(button);
      test::GameFixture f;
      // 39 points lie under the rhythm cap, so the same expected text serves all four series.
      finish_attempt(f, *s, 2, end_count(*s, 2), 39);
      f.store.files.clear();  // only what the press writes
      f.tap(button);
      const std::string text = f.store.files["estadisticas.ini"];
      std::string expected = std::string("[") + s->section + "]\n";
      for (int n = 1; n <= s->last; ++n) expected += s->key + std::to_string(n) + "=" + (n == 2 ? "39" : "0") + "\n";
      EXPECT_EQ(text, expected);
    }
  }
}

struct Caption {
  const Series* series;
  double ganar;
  const char* text;
  // Distance of the caption from the button's left-hand x, which changes with the word and, for
  // "Proximo", also with the series.
  double dx;
};

TEST(ResultsButtons, CaptionsFollowTheOutcomeAndStandAtTheirOffsets) {
  const Caption next[] = {
      {&kTreble, 1, "Proximo", 10}, {&kBass, 1, "Proximo", 10}, {&kAlto, 1, "Proximo", 0},
      {&kRhythm, 1, "Proximo", 10}, {&kTreble, 0, "Repetir", 5}, {&kBass, 0, "Repetir", 5},
      {&kAlto, 0, "Repetir", 5},    {&kRhythm, 0, "Repetir", 5},
  };
  for (const Caption& c : next) {
    SCOPED_TRACE(std::string(c.series->next) + " " + c.text);
    test::GameFixture f;
    // Played at the last level on purpose: the caption after a pass is still "Proximo" there,
    // although that button then leads to the world list.
    finish_attempt(f, *c.series, c.series->last, end_count(*c.series, c.series->last), 3, c.ganar);
    const struct {
      const char* button;
      const char* caption;
      double dx, dy;
    } captions[] = {{c.series->next, c.text, c.dx, 40}, {c.series->list, "Niveles", 10, 40},
                    {c.series->menu, "MENU", 20, 43}};
    for (const auto& k : captions) {
      rt::Instance* b = f.nth(k.button);
      ASSERT_NE(b, nullptr);
      auto t = f.canvas.texts(k.caption);
      // Exactly one, as captions have no white copy, unlike the rows of the results.
      ASSERT_EQ(t.size(), 1u) << k.caption;
      EXPECT_EQ(t[0].x, b->x + k.dx) << k.caption;
      EXPECT_EQ(t[0].y, b->y + k.dy) << k.caption;
      EXPECT_EQ(t[0].state.font, "fontBotones");
      EXPECT_EQ(t[0].state.colour, rt::kBlack);
      EXPECT_EQ(t[0].state.halign, rt::HAlign::Left);
      EXPECT_EQ(t[0].state.valign, rt::VAlign::Top);
    }
  }
}

// The level is rounded and held within 1 to 113 before the room is chosen: 0 gives 1, 250 gives
// 113 and 11.6 gives 12. A pass at 250 counts as a pass of the last level and opens the list.
TEST(ResultsButtons, AStrangeCurrentLevelLeadsToTheNearestLevel) {
  const struct {
    double level, ganar;
    const char* room;
  } cases[] = {{0, 0, "Level1"}, {250, 0, "Level113"}, {250, 1, "MundosSol"}, {11.6, 0, "Level12"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    test::GameFixture f;
    finish_attempt(f, kTreble, c.level, 41, 3, c.ganar);
    f.tap(kTreble.next);
    EXPECT_EQ(f.game.room_name(), c.room);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Art

TEST(ResultsScreen, PictureCelebratesAPassAndCheersAfterAFail) {
  // The points agree with the outcome, 40 of 40 for the pass and 20 for the fail. Frame 0 is the
  // picture for a pass, frame 1 for a fail.
  for (double ganar : {1.0, 0.0}) {
    test::GameFixture f;
    finish_attempt(f, kTreble, 3, 41, ganar == 1 ? 40 : 20, ganar);
    ASSERT_NE(f.nth("objFondoResultado"), nullptr);
    auto drawn = f.canvas.sprites("sprFondoResultado");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].frame, ganar == 1 ? 0 : 1);
    // The calls stand in the order they were drawn, so an earlier position means further back. A
    // missing backdrop gives the end position, which also fails the comparison.
    const auto& calls = f.canvas.last_frame();
    auto first_text =
        std::find_if(calls.begin(), calls.end(), [](const rt::DrawCall& d) { return d.kind == rt::DrawCall::Text; });
    auto backdrop =
        std::find_if(calls.begin(), calls.end(), [](const rt::DrawCall& d) { return d.what == "sprFondoResultado"; });
    EXPECT_LT(backdrop, first_text);  // behind the rows
  }
}

}  // namespace
