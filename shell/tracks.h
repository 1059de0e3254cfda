#pragma once
// The two music tracks and the click: who enters a context stops the other track and starts its own.
#include <string>

#include "runtime/game.h"

namespace velmo {

inline const std::string kMenuTrack = "sndIntro";
inline const std::string kPlayTrack = "sndFondo";
inline const std::string kClick = "sndBotones";

// Starts a looped track at priority 100. A copy already playing is stopped first, so one copy plays,
// from its beginning.
void start_track(rt::Game& game, const std::string& track);
// Stops the other track and starts this one.
void switch_to_track(rt::Game& game, const std::string& track);
void play_click(rt::Game& game, int priority = 100);

}  // namespace velmo
