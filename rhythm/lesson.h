#pragma once
// A rhythm lesson: its controller objRitmicaLeccion, the end marker objFinRitmica that ends it, and the
// lessons' "Menu" button objMundosRit. Also what the drill shares with them: the overlay and the HUD.
#include "runtime/game.h"

namespace velmo::rhythm {

constexpr int kEndCount = 40;  // notes and rests of every lesson
constexpr int kPassMark = 35;

class LessonController : public rt::Instance {
 public:
  static constexpr int kDepth = 100;  // the card lies under everything of the lesson

  void on_create() override;
  void on_draw() override;

 private:
  void start_sequence(int lesson);
  void draw_time_signature();
};

// objFinRitmica: the last moment of every lesson; at the end line it judges the lesson.
class EndMarker : public rt::Instance {
 public:
  void on_create() override;
  void on_contact(rt::Instance& other) override;

 private:
  bool ended_ = false;  // one record, even if the results room could not be entered
};

// objMundosRit: "Menu", back to the rhythm world without a record.
class LessonMenuButton : public rt::Instance {
 public:
  void on_create() override;
  void on_press() override;
  void on_draw() override;
};

// The banner, the three star slots, the track toggle, the pause button and objMundosRit.
void create_lesson_overlay(rt::Game& game);
// "NIVEL:" with `level`, "PUNTOS:", "CUENTA:" and the player's name row.
void draw_lesson_hud(rt::Instance& drawer, double level);

}  // namespace velmo::rhythm
