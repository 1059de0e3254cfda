/*
 * Plays looped music and one-shot clicks through the game's mixer, stopping a track before it
 * restarts.
 */
#include "shell/tracks.h"

namespace velmo {

void start_track(rt::Game& game, const std::string& track) {
  game.mixer().stop(track);
  game.mixer().play(track, kSoundPriority, true);
}

void switch_to_track(rt::Game& game, const std::string& track) {
  // Any track other than the menu's stops the menu track.
  game.mixer().stop(track == kMenuTrack ? kPlayTrack : kMenuTrack);
  start_track(game, track);
}

void play_click(rt::Game& game, int priority) { game.mixer().play(kClick, priority, false); }

}  // namespace velmo
