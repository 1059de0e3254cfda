#pragma once
// objFondoMundosSol, ...: a world page's backdrop, the path that joins its nodes in level order, and the
// clef and heading of its world.
#include "runtime/instance.h"
#include "worlds/world_pages.h"

namespace velmo::worlds {

class WorldBackdrop : public rt::Instance {
 public:
  static constexpr int kDepth = 1000;  // under everything of the page

  explicit WorldBackdrop(const WorldPage& page) : page_(page) {}
  void on_create() override;
  void on_draw() override;

 private:
  void draw_path();
  void draw_heading();

  const WorldPage& page_;
  const rt::SpriteInfo* clef_ = nullptr;
};

}  // namespace velmo::worlds
