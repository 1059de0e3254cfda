// The level node: its star rating laid once four frames after the page starts, the thresholds of the
// rating, the level start on a press, and the label it draws.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "shell/series.h"
#include "tests/worlds/world_play.h"

namespace {

using namespace worlds_test;
using velmo::Series;

// The points tier of a level; the same for a clef's level L and lesson tiers are 40.
int tier(int level) { return level <= 10 ? 40 : level <= 30 ? 60 : level <= 50 ? 80 : level <= 80 ? 100 : 200; }

// Level L of page 1 scores, in turn, nothing, a pass, two stars and three stars.
double sample_score(int level) {
  const int step[] = {0, 5, 2, 0};
  return level % 4 == 0 ? 3 : tier(level) - step[level % 4];
}

// Lit stars by level, as the rating leaves them; the rating is checked in every frame of the first ten.
std::map<int, int> rate_page(Series s, const char* room, int first_id) {
  test::GameFixture f("Seleccion");
  for (int level = 1; level <= 56; ++level) velmo::score(f.state(), s, level) = sample_score(level);
  f.game.goto_room(room);
  f.frames(1);  // the page starts: nodes made, IDs given
  EXPECT_EQ(f.game.count("objEstrellaMini"), 56);
  for (int frame = 1; frame <= 10; ++frame) {
    f.frames(1);
    EXPECT_EQ(f.game.count("objEstrellaMiniAc"), frame < 4 ? 0 : 14 * (1 + 2 + 3)) << "frame " << frame;
  }
  f.frames(600);
  EXPECT_EQ(f.game.count("objEstrellaMiniAc"), 14 * 6) << "laid once, never again while the page stands";
  std::map<int, int> lit;
  for (LevelNode* n : nodes(f)) lit[n->ID - first_id + 1] = lit_stars(f, *n);
  return lit;
}

// A treble page arms the whole page from every node; a bass page arms each node by itself. Both lay each
// node's rating once, in the same frame, with the same stars.
TEST(MapRating, LaidOncePerNodeFourFramesAfterThePageStarts) {
  std::map<int, int> treble = rate_page(Series::Treble, "MundosSol", 1);
  std::map<int, int> bass = rate_page(Series::Bass, "MundosFa", 114);
  EXPECT_EQ(treble, bass);
  ASSERT_EQ(treble.size(), 56u);
  for (auto [level, stars] : treble) EXPECT_EQ(stars, level % 4 == 0 ? 0 : level % 4) << "level " << level;
}

TEST(MapRating, TheRhythmPageAndASecondPageAreRatedToo) {
  const struct {
    const char* room;
    Series series;
    int level, id;
    double score;
    int stars;
  } cases[] = {{"MundoRitmica", Series::Rhythm, 11, 350, 38, 2}, {"MundosDo2", Series::Alto, 113, 339, 200, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room);
    test::GameFixture f("Seleccion");
    velmo::score(f.state(), c.series, c.level) = c.score;
    f.game.goto_room(c.room);
    f.frames(5);
    ASSERT_TRUE(node(f, c.id));
    EXPECT_EQ(lit_stars(f, *node(f, c.id)), c.stars);
    EXPECT_EQ(f.game.count("objEstrellaMiniAc"), c.stars);
  }
}

struct Rating {
  int id;
  double score;
  int stars;
};

// Marker 1 at the pass mark (tier - 5), marker 2 at tier - 2, marker 3 at the tier; above it, still three.
TEST(MapRating, ThresholdsAreTheTierMinusFiveMinusTwoAndTheTier) {
  const Rating cases[] = {
      // treble level 5, tier 40
      {5, 0, 0}, {5, 34, 0}, {5, 35, 1}, {5, 37, 1}, {5, 38, 2}, {5, 39, 2}, {5, 40, 3}, {5, 55, 3},
      // bass level 100 and alto level 81, tier 200
      {213, 194, 0}, {213, 195, 1}, {213, 197, 1}, {213, 198, 2}, {213, 199, 2}, {213, 200, 3}, {307, 250, 3},
      // rhythm lesson 3, tier 40 like a level of the first tier
      {342, 34, 0}, {342, 35, 1}, {342, 38, 2}, {342, 40, 3},
      // the tier boundaries: level 10 is 40, 11 is 60
      {10, 38, 2}, {11, 38, 0}, {237, 58, 2}, {80, 98, 2}, {81, 98, 0},
  };
  for (const Rating& c : cases) {
    SCOPED_TRACE("node " + std::to_string(c.id) + " score " + std::to_string(c.score));
    BareRoom f;
    LevelNode* n = make_node(f, c.id);
    ASSERT_TRUE(n);
    score_of_node(f, c.id) = c.score;
    f.frames(3);
    EXPECT_EQ(f.game.count("objEstrellaMiniAc"), 0);
    f.frames(1);
    EXPECT_EQ(lit_stars(f, *n), c.stars);
    EXPECT_EQ(f.game.count("objEstrellaMiniAc"), c.stars);
  }
}

// The rating is of the moment it is laid: a score that changes on the page shows in the label at once,
// in the stars only on the next visit.
TEST(MapRating, FollowsTheLatestAttemptOnTheNextVisit) {
  test::GameFixture f("Seleccion");
  f.state().sol[3] = 40;
  f.game.goto_room("MundosSol");
  f.frames(5);
  EXPECT_EQ(lit_stars(f, *node(f, 3)), 3);
  f.state().sol[3] = 20;  // a failed retry
  f.frames(2);
  EXPECT_EQ(lit_stars(f, *node(f, 3)), 3);
  int copies = 0;
  for (const rt::DrawCall& d : f.canvas.texts("20")) copies += std::abs(d.x - node(f, 3)->x) < 10;
  EXPECT_EQ(copies, 2) << "black and white copy of the new score";
  f.game.goto_room("MundosSol");
  f.frames(5);
  EXPECT_EQ(lit_stars(f, *node(f, 3)), 0);
}

TEST(LevelNode, ANodeWithoutAnIdShowsEmptyStarsAndOnlyClicks) {
  BareRoom f;
  f.frames(12);
  LevelNode* n = make_node(f, 0);
  LevelNode* far = make_node(f, 351, 600, 400);
  ASSERT_TRUE(n && far);
  EXPECT_EQ(f.game.count("objEstrellaMini") + f.game.count("objEstrellaMini2") + f.game.count("objEstrellaMini3"), 6);
  f.state().sol[1] = 40;
  f.frames(10);
  EXPECT_EQ(f.game.count("objEstrellaMiniAc"), 0);
  EXPECT_EQ(n->timer[LevelNode::kRatingTimer], -1);
  int texts = 0;
  for (const rt::DrawCall& d : f.canvas.last_frame())
    if (d.kind == rt::DrawCall::Text && (d.state.font == "font0" || d.state.font == "font1")) ++texts;
  EXPECT_EQ(texts, 0) << "neither node draws a label";
  EXPECT_EQ(f.canvas.sprites("sprMundos").size(), 2u);
  const velmo::SharedState before = f.state();
  f.tap("objMundos", 0);
  f.frames(1);
  EXPECT_EQ(f.game.room_name(), "SalaVacia");
  EXPECT_EQ(sounds_started(f, "sndBotones"), 1);
  EXPECT_EQ(f.state().nivel, before.nivel);
  EXPECT_EQ(f.state().nivelR, before.nivelR);
}

// Each marker type has its own place, the middle one 5 px higher; a lit star is drawn after the empty one
// it covers, so the child sees it.
TEST(LevelNode, LaysEachStarMarkerAtItsPlaceAndTheLitOnesShowOverThem) {
  const struct {
    const char* type;
    double dx, dy;
  } places[] = {{"objEstrellaMini", -2, -20}, {"objEstrellaMini2", 16, -25}, {"objEstrellaMini3", 34, -20}};
  BareRoom f;
  LevelNode* n = make_node(f, 120, 300, 400);  // bass level 7
  ASSERT_TRUE(n);
  score_of_node(f, 120) = 40;
  f.frames(5);
  const std::vector<rt::DrawCall>& calls = f.canvas.last_frame();
  auto drawn_at = [&](const char* sprite, double x, double y) {
    for (std::size_t k = 0; k < calls.size(); ++k)
      if (calls[k].what == sprite && calls[k].x == x && calls[k].y == y) return int(k);
    return -1;
  };
  for (const auto& p : places) {
    SCOPED_TRACE(p.type);
    ASSERT_EQ(f.game.count(p.type), 1);
    const rt::Instance* m = f.nth(p.type);
    EXPECT_EQ(m->x, n->x + p.dx);
    EXPECT_EQ(m->y, n->y + p.dy);
    const int empty = drawn_at("sprEstrellaMini", m->x, m->y);
    const int lit = drawn_at("sprEstrellaMiniAc", m->x, m->y);
    ASSERT_GE(empty, 0);
    EXPECT_GT(lit, empty);
  }
}

struct Start {
  int id;
  const char* page;
  const char* room;
  Series series;
  int level;
};

// Only the node's own series' current level changes; the counters stay; the level's room opens.
TEST(LevelStart, APressSetsOnlyItsSeriesLevelAndOpensItsRoom) {
  const Start cases[] = {
      {12, "MundosSol", "Level12", Series::Treble, 12},
      {192, "MundosFa2", "LevelF79", Series::Bass, 79},
      {339, "MundosDo2", "LevelC113", Series::Alto, 113},
      {340, "MundoRitmica", "Ritmica1", Series::Rhythm, 1},
  };
  for (const Start& c : cases) {
    SCOPED_TRACE("node " + std::to_string(c.id));
    test::GameFixture f("Seleccion");
    velmo::SharedState& s = f.state();
    s.nivel = s.nivelF = s.nivelC = 7;
    s.nivelR = 5;
    f.game.goto_room(c.page);
    f.frames(2);  // a press before the rating: the level starts all the same
    const int k = index_of(f, c.id);
    ASSERT_GE(k, 0);
    f.press("objMundos", k);
    f.frames(1);
    EXPECT_EQ(f.game.room_name(), c.room);
    EXPECT_EQ(sounds_started(f, "sndBotones"), 1);
    for (Series other : {Series::Treble, Series::Bass, Series::Alto, Series::Rhythm}) {
      const double expected = other == c.series ? c.level : other == Series::Rhythm ? 5 : 7;
      EXPECT_EQ(s.*velmo::series(other).level, expected) << velmo::series(other).level_key;
    }
    EXPECT_EQ(s.marcador, 0);
    EXPECT_EQ(s.contador, 0);
  }
}

// What a node draws around its position in the label fonts: one entry per text.
struct Text {
  std::string s;
  double dx, dy;
  rt::Colour colour;
  std::string font;
};

std::vector<Text> label(const test::GameFixture& f, const rt::Instance& n) {
  std::vector<Text> v;
  for (const rt::DrawCall& d : f.canvas.last_frame())
    if (d.kind == rt::DrawCall::Text && (d.state.font == "font0" || d.state.font == "font1") && d.x >= n.x - 10 &&
        d.x <= n.x + 40 && d.y >= n.y && d.y <= n.y + 60) {
      EXPECT_EQ(d.state.halign, rt::HAlign::Left);
      EXPECT_EQ(d.state.valign, rt::VAlign::Top);
      v.push_back({d.what, d.x - n.x, d.y - n.y, d.state.colour, d.state.font});
    }
  return v;
}

struct LabelCase {
  int id;
  double score;
  const char* number;
  double number_dx;
  const char* score_text;
  const char* maximum;
  double black_dy;
  bool white;
};

// Positions by series and range: the number moves left as it grows, the maximum text stays at x+20, the
// black copy lies under the white one (2 px right, and on treble 1-2 and lessons 2 px down); bass and
// alto draw black alone.
TEST(NodeLabel, OffsetsAtTheBoundaryLevels) {
  const LabelCase cases[] = {
      {1, 0, "1", 15, "0", "/40", 50, true},        {2, 12, "2", 15, "12", "/40", 50, true},
      {3, 0, "3", 15, "0", "/40", 48, true},        {9, 0, "9", 15, "0", "/40", 48, true},
      {10, 40, "10", 10, "40", "/40", 48, true},    {11, 0, "11", 10, "0", "/60", 48, true},
      {30, 0, "30", 10, "0", "/60", 48, true},      {31, 0, "31", 10, "0", "/80", 48, true},
      {50, 0, "50", 10, "0", "/80", 48, true},      {51, 0, "51", 10, "0", "/100", 48, true},
      {80, 0, "80", 10, "0", "/100", 48, true},     {81, 195, "81", 10, "195", "/200", 48, true},
      {99, 0, "99", 10, "0", "/200", 48, true},     {100, 0, "100", 3, "0", "/200", 48, true},
      {113, 250, "113", 3, "250", "/200", 48, true}, {122, 0, "9", 15, "0", "/40", 48, false},
      {123, 0, "10", 10, "0", "/40", 48, false},    {124, 0, "11", 10, "0", "/60", 48, false},
      {212, 0, "99", 10, "0", "/200", 48, false},   {213, 0, "100", 3, "0", "/200", 48, false},
      {227, 7, "1", 15, "7", "/40", 48, false},     {339, 0, "113", 3, "0", "/200", 48, false},
      {348, 0, "9", 15, "0", "/40", 50, true},      {349, 38, "10", 8, "38", "/40", 50, true},
      {350, 0, "11", 8, "0", "/40", 50, true},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE("node " + std::to_string(c.id));
    BareRoom f;
    LevelNode* n = make_node(f, c.id);
    score_of_node(f, c.id) = c.score;
    f.frames(1);
    std::vector<Text> want = {{c.number, c.number_dx, 8, rt::kBlack, "font0"},
                              {c.score_text, -4, c.black_dy, rt::kBlack, "font1"},
                              {c.maximum, 20, c.black_dy, rt::kBlack, "font1"}};
    if (c.white) {
      want.push_back({c.score_text, -6, 48, rt::kWhite, "font1"});
      want.push_back({c.maximum, 18, 48, rt::kWhite, "font1"});
    }
    std::vector<Text> got = label(f, *n);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(got[k].s, want[k].s);
      EXPECT_EQ(got[k].dx, want[k].dx);
      EXPECT_EQ(got[k].dy, want[k].dy);
      EXPECT_EQ(got[k].colour, want[k].colour);
      EXPECT_EQ(got[k].font, want[k].font);
    }
  }
}

// Whatever drew before, a label sets what it relies on: a bass node drawn after a rhythm node (which
// leaves white behind) is still black, and a node without a level leaves the font it found.
TEST(NodeLabel, DoesNotDependOnWhatWasDrawnBefore) {
  BareRoom f;
  LevelNode* rhythm = make_node(f, 345, 100, 400);
  LevelNode* bass = make_node(f, 150, 300, 400);
  LevelNode* none = make_node(f, 0, 500, 400);
  f.frames(1);
  for (const Text& t : label(f, *bass)) EXPECT_EQ(t.colour, rt::kBlack) << t.s;
  EXPECT_EQ(label(f, *rhythm).size(), 5u);
  EXPECT_TRUE(label(f, *none).empty());
  f.canvas.set_font("fontNota");
  none->on_draw();
  EXPECT_EQ(f.canvas.state.font, "fontNota");
  rhythm->on_draw();
  EXPECT_EQ(f.canvas.state.colour, rt::kWhite);
  bass->on_draw();
  EXPECT_EQ(f.canvas.state.colour, rt::kBlack);
}

}  // namespace
