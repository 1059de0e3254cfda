#include "shell/overlay.h"

namespace velmo {

void create_level_overlay(rt::Game& game, const char* menu_button) {
  game.create("o_banner", kBannerPlace.x, kBannerPlace.y);
  game.create("objNoFondoMundo", kTrackTogglePlace.x, kTrackTogglePlace.y);
  game.create("objPausa", kPausePlace.x, kPausePlace.y);
  game.create(menu_button, kLevelMenuPlace.x, kLevelMenuPlace.y);
}

}  // namespace velmo
