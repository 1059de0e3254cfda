// The star slots light once at their thresholds; the point and fail stars come and go.
#include <gtest/gtest.h>

#include "tests/levels/level_play.h"

namespace {

using namespace levels_test;

const char* const kSlots[] = {"objEstrellabloc", "objEstrellabloc2", "objEstrellabloc3"};

int unlit(test::GameFixture& f) {
  int n = 0;
  for (const char* s : kSlots) n += f.game.count(s);
  return n;
}

struct Thresholds {
  const char* room;
  int at[3];
};

// The tier is the one of the series being played: in a bass level 11, a treble level of 1 does not
// light a slot at 35.
TEST(StarSlots, LightOnceEachAtTheThresholdsOfTheLevelsTier) {
  const Thresholds cases[] = {
      {"Level1", {35, 37, 40}},       {"Level10", {35, 37, 40}},      {"LevelF11", {55, 57, 60}},
      {"LevelC31", {75, 77, 80}},     {"Level51", {95, 97, 100}},     {"LevelF81", {195, 197, 200}},
  };
  for (const Thresholds& c : cases) {
    SCOPED_TRACE(c.room);
    test::GameFixture f(c.room);
    auto& s = f.state();
    int lit = 0;
    for (int points = 0; points <= c.at[2] + 2; ++points) {
      s.marcador = points;
      f.frames(1);
      while (lit < 3 && points >= c.at[lit]) ++lit;
      EXPECT_EQ(f.game.count("objEstrellaMundos"), lit) << points << " points";
      EXPECT_EQ(unlit(f), 3 - lit);
      EXPECT_EQ(starts(f, "sndCorecto"), lit);
    }
    // Slots light in place, in the order 1, 2, 3.
    auto lit_slots = f.game.instances("objEstrellaMundos");
    ASSERT_EQ(lit_slots.size(), 3u);
    EXPECT_EQ(lit_slots[0]->x, 780);
    EXPECT_EQ(lit_slots[1]->x, 830);
    EXPECT_EQ(lit_slots[1]->y, 15);
    EXPECT_EQ(lit_slots[2]->x, 880);
    EXPECT_EQ(lit_slots[0]->image_speed, 0.5);
  }
}

TEST(StarSlots, ASlotCreatedByAnotherControllerUsesTheLessonTier) {
  test::GameFixture f("Level81");
  f.game.create("objEstrellabloc", 0, 0);  // as a rhythm lesson does
  f.state().marcador = 35;
  f.frames(1);
  EXPECT_EQ(f.game.count("objEstrellaMundos"), 1);
}

TEST(Stars, PointStarRisesAQuarterSecondThenGoes) {
  test::GameFixture f("Level1");
  vary_notes(f);
  auto& s = f.state();
  ASSERT_TRUE(run_until(f, [&] { return s.contador == 1; }));
  f.press(right_button(Series::Treble, *shown(f, Series::Treble)));
  f.frames(1);
  rt::Instance* star = f.nth("objEstrella");
  ASSERT_TRUE(star);
  EXPECT_EQ(star->y, 60 - 3);  // created at (840,60), it has moved once
  EXPECT_EQ(star->x, 840);
  f.frames(14);
  EXPECT_EQ(star->y, 60 - 3 * 15);  // 15 frames, a quarter of a second at 60 fps
  f.frames(1);
  EXPECT_EQ(f.game.count("objEstrella"), 0);
}

TEST(Stars, FailStarShowsAtTheHudAndGoesAfterAQuarterSecond) {
  test::GameFixture f("Level1");
  f.frames(12);
  f.tap("objMi");  // before the first note: wrong
  ASSERT_EQ(f.game.count("objEstrellaFail"), 1);
  rt::Instance* star = f.nth("objEstrellaFail");
  EXPECT_NEAR(star->x, 840, 0.01);
  EXPECT_NEAR(star->y, 60, 2);
  f.frames(13);
  EXPECT_EQ(f.game.count("objEstrellaFail"), 1);
  f.frames(1);  // 15 frames after the tap
  EXPECT_EQ(f.game.count("objEstrellaFail"), 0);
}

}  // namespace
