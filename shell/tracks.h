#pragma once
// The two music tracks, the click and the sky: who enters a context stops the other track and starts its own.
#include <string>

#include "runtime/game.h"

namespace velmo {

inline const std::string kMenuTrack = "sndIntro";
inline const std::string kPlayTrack = "sndFondo";
inline const std::string kClick = "sndBotones";
// The priority of every sound the game starts; the pause's click alone plays at 1.
inline constexpr int kSoundPriority = 100;
// The sky behind the title, the mode choice and the levels.
inline constexpr rt::Colour kSky = rt::make_colour(120, 200, 245);

// Starts a looped track at priority 100. A copy already playing is stopped first, so one copy plays,
// from its beginning.
void start_track(rt::Game& game, const std::string& track);
// Stops the other track and starts this one.
void switch_to_track(rt::Game& game, const std::string& track);
void play_click(rt::Game& game, int priority = kSoundPriority);

}  // namespace velmo
