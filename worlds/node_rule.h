#pragma once
// The one numbering of the 350 level nodes: which series and level a node ID names, and what follows
// from it (its level score, the current level it sets, the room it opens, its points tier).
#include <optional>
#include <string>

#include "shell/series.h"

namespace velmo::worlds {

// How the nodes of a series take their place among the node IDs, and how they behave where series differ.
struct NodeSeriesRow {
  Series series;
  int first_id;    // the node ID of level 1
  bool arms_page;  // its nodes are armed by every node's deferral, not only by their own
  bool shadowed;   // the score and maximum text have a white copy over the black one
};

struct NodeLevel {
  const NodeSeriesRow* row;
  int level;  // 1 .. the series' level count

  Series series() const { return row->series; }
};

// The series and level of a node ID; nothing for an ID outside 1..350.
std::optional<NodeLevel> node_level(int id);
int node_id(Series s, int level);

double& level_score(SharedState& s, const NodeLevel& n);
std::string level_room(const NodeLevel& n);
// The level's maximum points: 40, 60, 80, 100 or 200 by level number; 40 for every rhythm lesson.
int points_tier(const NodeLevel& n);

}  // namespace velmo::worlds
