#pragma once
// Looking at a world page the way a child does: find the node of a level, read its label, count its stars.
#include <string>
#include <vector>

#include "tests/harness.h"
#include "worlds/level_node.h"

namespace worlds_test {

using velmo::worlds::LevelNode;

inline std::vector<LevelNode*> nodes(const test::GameFixture& f) {
  std::vector<LevelNode*> v;
  for (rt::Instance* i : f.game.instances("objMundos")) v.push_back(static_cast<LevelNode*>(i));
  return v;
}

inline LevelNode* node(const test::GameFixture& f, int id) {
  for (LevelNode* n : nodes(f))
    if (n->ID == id) return n;
  return nullptr;
}

// Index of the node among the page's nodes, for tapping it.
inline int index_of(const test::GameFixture& f, int id) {
  std::vector<LevelNode*> v = nodes(f);
  for (std::size_t k = 0; k < v.size(); ++k)
    if (v[k]->ID == id) return int(k);
  return -1;
}

// The lit star markers that stand on the three marker places of a node.
inline int lit_stars(const test::GameFixture& f, const rt::Instance& n) {
  int lit = 0;
  for (rt::Instance* m : f.game.instances("objEstrellaMiniAc"))
    for (auto [dx, dy] : {std::pair{-2, -20}, {16, -25}, {34, -20}})
      if (m->x == n.x + dx && m->y == n.y + dy) ++lit;
  return lit;
}

// A game standing in a room of its own with nothing in it, where a test lays the nodes it looks at.
struct BareRoom : test::GameFixture {
  BareRoom() : test::GameFixture("Seleccion") {
    rt::RoomDef r;
    r.name = "SalaVacia";
    game.add_room(r);
    game.goto_room(r.name);
    frames(1);
  }
};

// A node made as a room makes one: created, then given its ID by the creation code.
inline LevelNode* make_node(test::GameFixture& f, int id, double x = 300, double y = 400) {
  LevelNode* n = f.game.create_as<LevelNode>("objMundos", x, y);
  if (n) n->ID = id;
  return n;
}

// The level score that node `id` shows: sol1..sol113, Fa1..Fa113, do1..do113, rit1..rit11.
inline double& score_of_node(test::GameFixture& f, int id) {
  velmo::SharedState& s = f.state();
  if (id <= 113) return s.sol[id];
  if (id <= 226) return s.Fa[id - 113];
  if (id <= 339) return s.do_[id - 226];
  return s.rit[id - 339];
}

inline int sounds_started(const test::GameFixture& f, const std::string& sound) {
  int n = 0;
  for (const rt::SoundStart& s : const_cast<rt::Game&>(f.game).mixer().started_log())
    if (s.name == sound && s.priority == 100 && !s.loop) ++n;
  return n;
}

}  // namespace worlds_test
