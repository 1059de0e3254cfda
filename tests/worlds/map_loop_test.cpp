// The whole loop a child plays: the mode choice, a clef world, a level node, the level, its results, and
// back on the map the node shows the new score and its stars.
#include <gtest/gtest.h>

#include "tests/levels/level_play.h"
#include "tests/worlds/world_play.h"

namespace {

using namespace worlds_test;

struct Loop {
  const char* world_button;
  const char* page;
  int node;
  const char* level_room;
  levels_test::Series series;
  const char* level_list_button;
  int right;  // notes answered right, of 40
  int stars;
};

TEST(MapLoop, FromTheModeChoiceThroughALevelBackToItsNodeWithTheNewScore) {
  const Loop loops[] = {
      {"objCargarSol", "MundosSol", 1, "Level1", levels_test::Series::Treble, "objLevelSol", 40, 3},
      {"objCargarFa", "MundosFa", 116, "LevelF3", levels_test::Series::Bass, "objLevelFa", 36, 1},
  };
  for (const Loop& l : loops) {
    SCOPED_TRACE(l.level_room);
    test::GameFixture f("Seleccion");
    levels_test::vary_notes(f);
    f.frames(12);
    f.tap(l.world_button);
    ASSERT_EQ(f.game.room_name(), l.page);
    f.frames(12);
    EXPECT_EQ(lit_stars(f, *node(f, l.node)), 0);
    f.tap("objMundos", index_of(f, l.node));
    ASSERT_EQ(f.game.room_name(), l.level_room);

    EXPECT_EQ(levels_test::play_level(f, l.series, [&](int k) { return k < l.right; }), 40);
    ASSERT_NE(f.game.room_name(), l.level_room);
    // "Niveles" on the results screen, which stored the attempt as the level score.
    ASSERT_EQ(f.game.count(l.level_list_button), 1);
    f.tap(l.level_list_button);
    levels_test::run_until(f, [&] { return f.game.room_name() == l.page; }, 30);
    ASSERT_EQ(f.game.room_name(), l.page);
    f.frames(4);
    LevelNode* n = node(f, l.node);
    ASSERT_TRUE(n);
    EXPECT_EQ(score_of_node(f, l.node), l.right);
    int shown = 0;
    for (const rt::DrawCall& d : f.canvas.texts(std::to_string(l.right))) shown += d.x == n->x - 4;
    EXPECT_EQ(shown, 1) << "the new score, black, beside /40";
    EXPECT_EQ(lit_stars(f, *n), l.stars);
    EXPECT_EQ(f.game.count("objEstrellaMiniAc"), l.stars) << "no other level has stars";
  }
}

}  // namespace
