#pragma once
// The one numbering of the 350 level nodes: which series and level a node ID names, and what follows
// from it (its level score, the current level it sets, the room it opens, its points tier).
#include <optional>
#include <string>

#include "shell/state.h"

namespace velmo::worlds {

enum class NodeSeries { Treble, Bass, Alto, Rhythm };

struct NodeSeriesRow {
  NodeSeries series;
  int first_id;  // the node ID of level 1
  int levels;
  double SharedState::* current;                 // nivel, nivelF, nivelC, nivelR
  double& (*score)(SharedState& s, int level);   // sol, Fa, do, rit
  const char* room_prefix;                       // the level room N is this prefix followed by N
  bool arms_page;  // its nodes are armed by every node's deferral, not only by their own
  bool shadowed;   // the score and maximum text have a white copy over the black one
};

struct NodeLevel {
  const NodeSeriesRow* row;
  int level;  // 1.. the series' level count
};

constexpr int kFirstNode = 1;
constexpr int kLastNode = 350;

// The series and level of a node ID; nothing for an ID outside 1..350.
std::optional<NodeLevel> node_level(int id);
const NodeSeriesRow& series_row(NodeSeries s);
int node_id(NodeSeries s, int level);

double& level_score(SharedState& s, const NodeLevel& n);
std::string level_room(const NodeLevel& n);
// The level's maximum points: 40, 60, 80, 100 or 200 by level number; 40 for every rhythm lesson.
int points_tier(const NodeLevel& n);

}  // namespace velmo::worlds
