#pragma once
// The controls that stand over every level and lesson: the banner, the play-track toggle, the pause
// button and the series' "Menu" button.
#include "runtime/game.h"

namespace velmo {

struct OverlayPlace {
  double x, y;
};
inline constexpr OverlayPlace kBannerPlace{0, 0};
inline constexpr OverlayPlace kTrackTogglePlace{30, 420};
inline constexpr OverlayPlace kPausePlace{448, 48};
inline constexpr OverlayPlace kLevelMenuPlace{448, 128};

// Creates the overlay in the current room; `menu_button` is the type of its "Menu" button.
void create_level_overlay(rt::Game& game, const char* menu_button);

}  // namespace velmo
