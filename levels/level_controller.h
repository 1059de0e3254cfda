#pragma once
// objClave, objClavedeFa, objClavedeDo: one attempt at a note-reading level.
#include "levels/clefs.h"
#include "runtime/instance.h"

namespace velmo::levels {

class LevelController : public rt::Instance {
 public:
  static constexpr int kPresentTimer = 0;  // timers 1..4 close an answer window
  static constexpr int kDepth = 100;       // the staff card lies under everything of the level

  explicit LevelController(const Clef& c) : clef_(c) {}
  const Clef& clef() const { return clef_; }
  int nota = 0;  // draw value of the latest presentation; 0 between windows

  void on_create() override;
  void on_timer(int index) override;
  void on_step() override;
  void on_draw() override;

 private:
  void create_overlay();
  void present();
  void close_window();
  void end_if_done();
  void draw_hud();
  int level() const;

  const Clef& clef_;
  const rt::SpriteInfo* clef_sprite_ = nullptr;  // drawn on the card, on its reference line
  bool ended_ = false;  // the record is written once, even if the results room were missing
};

}  // namespace velmo::levels
