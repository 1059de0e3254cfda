// The seven world pages: which nodes each holds and in which order the room makes them, and how a child
// sees them: one path from the first level to the last, nodes large enough and apart, the world's look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "shell/buttons.h"
#include "tests/worlds/world_play.h"

namespace {

using namespace worlds_test;

struct Page {
  const char* room;
  int first_id, last_id;
  bool forward;
  const char* clef;
  const char* backdrop;
};

const Page kPages[] = {
    {"MundosSol", 1, 56, true, "sprMundoClaveSol", "sprFondoMundosSol"},
    {"MundosSol2", 57, 113, false, "sprMundoClaveSol", "sprFondoMundosSol"},
    {"MundosFa", 114, 169, true, "sprMundoClaveFa", "sprFondoMundosFa"},
    {"MundosFa2", 170, 226, false, "sprMundoClaveFa", "sprFondoMundosFa"},
    {"MundosDo", 227, 282, true, "sprMundoClaveDo", "sprFondoMundosDo"},
    {"MundosDo2", 283, 339, false, "sprMundoClaveDo", "sprFondoMundosDo"},
    {"MundoRitmica", 340, 350, false, "sprMundoClaveRitmica", "sprFondoMundoRitmica"},
};

std::vector<int> ids_in_creation_order(const test::GameFixture& f) {
  std::vector<int> ids;
  for (LevelNode* n : nodes(f)) ids.push_back(n->ID);
  return ids;
}

TEST(WorldPages, EveryNodeIdStandsOnceOverTheSevenPages) {
  std::map<int, int> seen;
  for (const Page& p : kPages) {
    SCOPED_TRACE(p.room);
    test::GameFixture f(p.room);
    std::vector<int> ids = ids_in_creation_order(f);
    EXPECT_EQ(int(ids.size()), p.last_id - p.first_id + 1);
    for (int id : ids) {
      EXPECT_GE(id, p.first_id);
      EXPECT_LE(id, p.last_id);
      ++seen[id];
    }
    EXPECT_EQ(f.game.count("objBoton"), p.forward ? 1 : 0);
  }
  EXPECT_EQ(seen.size(), 350u);
  for (auto [id, times] : seen) EXPECT_EQ(times, 1) << "node " << id;
  EXPECT_EQ(seen.begin()->first, 1);
  EXPECT_EQ(seen.rbegin()->first, 350);
}

// The rooms make their nodes in the order of the original pages, whole; the forward button is configured last.
struct Order {
  const char* room;
  std::vector<int> levels;  // in the order the room makes their nodes
};

TEST(WorldPages, NodesAreMadeInThePagesOwnOrder) {
  const std::vector<int> kTrebleAndBassFirstPage = {
      1,  2,  3,  4,  5,  6,  7,  25, 37, 24, 13, 38, 23, 49, 26, 51, 36, 12, 39, 52, 22, 11, 15, 14, 8,  16, 18, 50,
      9,  17, 19, 10, 21, 20, 27, 40, 53, 28, 41, 54, 29, 42, 55, 30, 43, 56, 31, 32, 33, 34, 35, 44, 45, 46, 47, 48};
  const Order orders[] = {
      {"MundosSol", kTrebleAndBassFirstPage},
      {"MundosSol2",
       {76, 89, 77, 101, 100, 102, 88, 75, 62, 87, 78, 90, 63, 103, 64, 65, 66, 79, 91, 104, 67, 80, 92, 105, 68,
        81, 93, 106, 69, 113, 94, 107, 57, 58, 59, 60, 61, 70, 71, 82, 83, 95, 96, 108, 109, 72, 73, 84, 85, 97,
        98, 110, 111, 74, 86, 99, 112}},
      {"MundosFa", kTrebleAndBassFirstPage},
      {"MundosFa2",
       {75, 88, 76, 100, 99, 101, 87, 74, 62, 86, 77, 89, 63, 102, 64, 65, 66, 78, 90, 103, 67, 79, 91, 104, 68,
        80, 92, 105, 69, 112, 93, 106, 57, 58, 59, 60, 61, 113, 70, 81, 82, 94, 95, 107, 108, 71, 72, 83, 84, 96,
        97, 109, 110, 73, 85, 98, 111}},
      {"MundosDo",
       {56, 1, 2, 3, 4, 5, 6, 24, 36, 23, 12, 37, 22, 48, 25, 50, 35, 11, 38, 51, 21, 10, 14, 13, 7, 15, 17, 49, 8,
        16, 18, 9, 20, 19, 26, 39, 52, 27, 40, 53, 28, 41, 54, 29, 42, 55, 30, 31, 32, 33, 34, 43, 44, 45, 46, 47}},
      {"MundosDo2",
       {75, 88, 76, 100, 99, 101, 87, 74, 61, 86, 77, 89, 62, 102, 63, 64, 65, 78, 90, 103, 66, 79, 91, 104, 67,
        80, 92, 105, 68, 112, 93, 106, 113, 57, 58, 59, 60, 69, 70, 81, 82, 94, 95, 107, 108, 71, 72, 83, 84, 96,
        97, 109, 110, 73, 85, 98, 111}},
      {"MundoRitmica", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
  };
  const std::map<std::string, int> offset = {{"MundosSol", 0},   {"MundosSol2", 0}, {"MundosFa", 113},
                                             {"MundosFa2", 113}, {"MundosDo", 226}, {"MundosDo2", 226},
                                             {"MundoRitmica", 339}};
  for (const Order& o : orders) {
    SCOPED_TRACE(o.room);
    test::GameFixture f(o.room);
    std::vector<int> ids;
    for (int level : o.levels) ids.push_back(level + offset.at(o.room));
    EXPECT_EQ(ids_in_creation_order(f), ids);
  }
  for (const Page& p : kPages) {
    if (!p.forward) continue;
    SCOPED_TRACE(p.room);
    test::GameFixture f(p.room);
    const rt::RoomDef* room = nullptr;
    for (const rt::RoomDef& r : f.game.rooms())
      if (r.name == p.room) room = &r;
    ASSERT_TRUE(room);
    const rt::Placement* last_coded = nullptr;
    for (const rt::Placement& pl : room->placements)
      if (pl.code) last_coded = &pl;
    ASSERT_TRUE(last_coded);
    EXPECT_EQ(last_coded->type, "objBoton");
    EXPECT_EQ(static_cast<velmo::ForwardButton*>(f.nth("objBoton"))->ID, 2);
    EXPECT_EQ(f.canvas.texts("SEGUIR").size(), 0u) << "nothing is drawn before the first frame";
    f.frames(1);
    EXPECT_EQ(f.canvas.texts("SEGUIR").size(), 1u);
  }
}

// Walking the levels in order, each next node stands beside the last one on the same row, or below it
// at the end of a row; rows go down the page. No node hides another, a button, or leaves the screen.
TEST(WorldPages, EachPageIsOnePathInLevelOrder) {
  for (const Page& p : kPages) {
    SCOPED_TRACE(p.room);
    test::GameFixture f(p.room);
    std::vector<LevelNode*> path = nodes(f);
    std::sort(path.begin(), path.end(), [](LevelNode* a, LevelNode* b) { return a->ID < b->ID; });
    for (std::size_t k = 1; k < path.size(); ++k) {
      const LevelNode& a = *path[k - 1];
      const LevelNode& b = *path[k];
      const bool beside = a.y == b.y && std::abs(a.x - b.x) <= 160;
      const bool below = a.x == b.x && b.y > a.y && b.y - a.y <= 230;
      EXPECT_TRUE(beside || below) << "level " << a.ID << " to " << b.ID;
    }
    std::vector<rt::Instance*> taken(path.begin(), path.end());
    for (const char* button : {"objBoton", "objBotonReversa", "objBotonVolverMenu"})
      for (rt::Instance* b : f.game.instances(button)) taken.push_back(b);
    for (std::size_t a = 0; a < taken.size(); ++a) {
      rt::BBox box = taken[a]->box();
      EXPECT_GE(box.left, 0);
      EXPECT_GE(box.top, 0);
      EXPECT_LT(box.right, 1024);
      EXPECT_LT(box.bottom, 768);
      for (std::size_t b = a + 1; b < taken.size(); ++b)
        EXPECT_FALSE(taken[a]->overlaps(*taken[b])) << taken[a]->type_name() << " and " << taken[b]->type_name();
    }
  }
}

// About a centimetre and a half on a tablet, stars included: a tap on a node's stars starts its level.
TEST(WorldPages, NodesAndTheirStarsAreLargeEnoughToTap) {
  test::GameFixture f("MundosSol");
  for (LevelNode* n : nodes(f)) {
    rt::BBox b = n->box();
    EXPECT_GE(b.right - b.left + 1, 70) << n->ID;
    EXPECT_GE(b.bottom - b.top + 1, 95) << n->ID;
  }
  LevelNode* twelve = node(f, 12);
  ASSERT_TRUE(twelve);
  int inside = 0;
  for (const char* marker : {"objEstrellaMini", "objEstrellaMini2", "objEstrellaMini3"})
    for (rt::Instance* m : f.game.instances(marker)) {
      auto [cx, cy] = m->centre();
      if (twelve->contains(cx, cy)) ++inside;
      EXPECT_GE(m->box().right - m->box().left + 1, 24) << marker;
    }
  EXPECT_EQ(inside, 3) << "the three stars of level 12 lie on its tap area and no other star does";
  f.frames(12);
  auto [sx, sy] = f.nth("objEstrellaMini2", index_of(f, 12))->centre();
  f.game.queue_press(sx, sy);
  f.frames(1);
  EXPECT_EQ(f.game.room_name(), "Level12");
}

// Both pages of a clef are drawn on the same backdrop with the clef of their world; each world has its own.
TEST(WorldPages, ThePagesOfAClefLookLikeOneWorldAndShowItsClef) {
  std::map<std::string, std::set<std::string>> backdrops_of_clef;
  for (const Page& p : kPages) {
    SCOPED_TRACE(p.room);
    test::GameFixture f(p.room);
    f.frames(12);
    EXPECT_EQ(f.canvas.sprites(p.backdrop).size(), 1u);
    EXPECT_EQ(f.canvas.sprites(p.clef).size(), 1u);
    backdrops_of_clef[p.clef].insert(p.backdrop);
    // The backdrop lies under every node, and the stars over them.
    const auto& calls = f.canvas.last_frame();
    auto first = [&](const std::string& sprite) {
      return std::find_if(calls.begin(), calls.end(), [&](const rt::DrawCall& d) { return d.what == sprite; }) -
             calls.begin();
    };
    auto last = [&](const std::string& sprite) {
      return calls.rend() - std::find_if(calls.rbegin(), calls.rend(), [&](const rt::DrawCall& d) { return d.what == sprite; });
    };
    EXPECT_LT(first(p.backdrop), first("sprMundos"));
    EXPECT_LT(last("sprMundos"), first("sprEstrellaMini"));
  }
  std::set<std::string> all;
  for (const auto& [clef, backdrops] : backdrops_of_clef) {
    EXPECT_EQ(backdrops.size(), 1u) << clef;
    all.insert(backdrops.begin(), backdrops.end());
  }
  EXPECT_EQ(all.size(), 4u);
}

}  // namespace
