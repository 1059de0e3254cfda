#include "worlds/level_node.h"

#include "runtime/game.h"
#include "shell/context.h"
#include "shell/tracks.h"
#include "worlds/node_label.h"
#include "worlds/node_rule.h"

namespace velmo::worlds {

namespace {

constexpr const char* kNodeType = "objMundos";
constexpr const char* kLitMarker = "objEstrellaMiniAc";
// Lit markers over the empty ones, both over the node they crown.
constexpr int kMarkerDepth = -10, kLitMarkerDepth = -11;

// Where a node lays its three star markers, and when each lights.
struct StarMarkerRow {
  const char* type;
  double dx, dy;   // from the node's position
  int below_tier;  // lights when the level score is at least the points tier minus this
};
constexpr StarMarkerRow kMarkers[] = {
    {"objEstrellaMini", -2, -20, 5},
    {"objEstrellaMini2", 16, -25, 2},
    {"objEstrellaMini3", 34, -20, 0},
};

}  // namespace

void LevelNode::on_create() {
  set_sprite("sprMundos");
  set_mask("sprMundosToque");  // a tap on the stars above the node counts as a tap on the node
  for (const StarMarkerRow& m : kMarkers) game().create(m.type, x + m.dx, y + m.dy);
  ID = 0;
  timer[kDeferralTimer] = kDelay;
}

void LevelNode::on_timer(int index) {
  if (index == kDeferralTimer) defer_rating();
  if (index == kRatingTimer) lay_rating();
}

// The room sets ID after on_create, so the rating waits: the first node of a treble or rhythm page
// arms the whole page, a bass or alto node arms itself.
void LevelNode::defer_rating() {
  for (LevelNode* other : game().all_of<LevelNode>(kNodeType)) {
    const std::optional<NodeLevel> n = node_level(other->ID);
    if (n && n->row->arms_page) other->arm_rating();
  }
  const std::optional<NodeLevel> own = node_level(ID);
  if (own && !own->row->arms_page) arm_rating();
}

void LevelNode::arm_rating() {
  if (timer[kRatingTimer] == -1) timer[kRatingTimer] = kDelay;
}

void LevelNode::lay_rating() {
  const std::optional<NodeLevel> n = node_level(ID);
  if (!n) return;
  const double score = level_score(shared(*this), *n);
  const int tier = points_tier(*n);
  for (const StarMarkerRow& m : kMarkers)
    if (score >= tier - m.below_tier) game().create(kLitMarker, x + m.dx, y + m.dy);
}

void LevelNode::on_press() {
  play_click(game());
  const std::optional<NodeLevel> n = node_level(ID);
  if (!n) return;
  shared(*this).*series(n->series()).level = n->level;
  game().goto_room(level_room(*n));
}

void LevelNode::on_draw() {
  const std::optional<NodeLevel> n = node_level(ID);
  image_index = n ? int(n->series()) : 0;  // one look per world
  draw_self();
  draw_node_label(canvas(), ID, x, y, shared(*this));
}

void StarMarker::on_create() {
  depth = depth_;
  set_sprite(sprite_);
}

void register_node_types(rt::Game& game) {
  game.register_type<LevelNode>(kNodeType);
  for (const StarMarkerRow& m : kMarkers)
    game.register_type(m.type, [] { return std::make_unique<StarMarker>("sprEstrellaMini", kMarkerDepth); });
  game.register_type(kLitMarker, [] { return std::make_unique<StarMarker>("sprEstrellaMiniAc", kLitMarkerDepth); });
}

}  // namespace velmo::worlds
