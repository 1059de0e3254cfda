#pragma once
// objMundos, the level node of the world pages, with its star markers objEstrellaMini(2,3) and the lit
// star marker objEstrellaMiniAc.
#include "runtime/instance.h"

namespace velmo::worlds {

class LevelNode : public rt::Instance {
 public:
  static constexpr int kRatingTimer = 0;
  static constexpr int kDeferralTimer = 1;
  static constexpr int kDelay = 2;  // frames of each stage: the rating is laid four frames after creation

  int ID = 0;  // the node ID, given by the room's creation code right after on_create

  void on_create() override;
  void on_timer(int index) override;
  void on_press() override;
  void on_draw() override;

 private:
  void arm_rating();
  void defer_rating();
  void lay_rating();
};

// An empty star that a node lays above itself, or (objEstrellaMiniAc) the lit star laid over it.
class StarMarker : public rt::Instance {
 public:
  explicit StarMarker(const char* sprite_name, int marker_depth) : sprite_(sprite_name), depth_(marker_depth) {}
  void on_create() override;

 private:
  const char* sprite_;
  int depth_;
};

void register_node_types(rt::Game& game);

}  // namespace velmo::worlds
