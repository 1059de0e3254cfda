#pragma once
// The controls that stand over every level and lesson: the banner, the play-track toggle, the pause
// button and the series' "Menu" button; and the exit sequence that every way out of play runs.
#include <functional>
#include <string>

#include "runtime/game.h"

namespace velmo {

struct OverlayPlace {
  double x, y;
};
inline constexpr OverlayPlace kBannerPlace{0, 0};
inline constexpr OverlayPlace kTrackTogglePlace{30, 420};
inline constexpr OverlayPlace kPausePlace{448, 48};
inline constexpr OverlayPlace kLevelMenuPlace{448, 128};

// The pause screenshot, beside the save file in the game's storage.
inline constexpr const char* kPauseFile = "pausa.png";

// Creates the overlay in the current room in its order: the banner request, then the caller's star slots,
// then the track toggle, the pause key and the "Menu" button of type `menu_button`.
void create_level_overlay(rt::Game& game, const char* menu_button, const std::function<void()>& star_slots);

// Leaving a level, lesson or results screen for `room`: the banner requests go, a click, an interstitial
// request, the menu track in place of the play track, both attempt counters at 0, and the room change.
void exit_sequence(rt::Game& game, const std::string& room);

// objNoFondoMundo (created by the level controllers) and objNoFondo (placed by rooms): switch the play
// track off and on. Frame 0 shows it on, frame 1 off.
class TrackToggle : public rt::Instance {
 public:
  explicit TrackToggle(std::string sprite) : sprite_(std::move(sprite)) {}
  int Snd = 1;  // 1 while the play track is on

  void on_create() override;
  void on_press() override;

 private:
  std::string sprite_;
};

// objPausa: freezes every other instance and every sound over a picture of the last shown frame, and
// brings them back on the next press.
class PauseButton : public rt::Instance {
 public:
  int Pausa = 0;         // 1 while paused
  rt::ImageId Fondo = -1;  // the pause picture while one is held

  void on_create() override;
  void on_press() override;
  void on_draw() override;
  void on_draw_screen() override;
  void on_room_end() override { free_picture(); }
  void on_destroy() override { free_picture(); }

 private:
  void pause();
  void capture_picture();
  void resume();
  void load_picture();
  void free_picture();

  bool picture_to_load_ = false;  // this pause wrote its picture, which is not yet tried
};

// objMenusMundosSol, objMenuMundosFa, objMenuMundosDo: "Menu", the exit sequence to page 1 of the clef
// world, whatever the level.
class LevelMenuButton : public rt::Instance {
 public:
  explicit LevelMenuButton(std::string room) : room_(std::move(room)) {}
  void on_create() override;
  void on_press() override;
  void on_draw() override;

 private:
  std::string room_;
};

void register_overlay_types(rt::Game& game);

}  // namespace velmo
