/*
 * Simulates playback by moving a position along each playing channel whenever advance_ms is
 * called. Channel numbers index the vector directly, so they must lie below channels().
 */
#include "runtime/headless/silent_audio.h"

#include <cmath>

namespace rt {

SilentAudio::SilentAudio(const AssetManifest* assets, int channels) : assets_(assets), ch_(channels) {}

void SilentAudio::play(int channel, const std::string& sound, bool loop) {
  Channel& c = ch_[channel];
  c.sound = sound;
  c.loop = loop;
  c.paused = false;
  c.on = true;
  c.pos = 0;
  const SoundInfo* info = assets_ ? assets_->sound(sound) : nullptr;
  c.length = info ? info->length_ms : 500;  // unknown sounds last half a second
}

void SilentAudio::stop(int channel) { ch_[channel] = Channel{}; }
void SilentAudio::pause(int channel) { ch_[channel].paused = true; }
void SilentAudio::resume(int channel) { ch_[channel].paused = false; }
bool SilentAudio::busy(int channel) const { return ch_[channel].on; }

void SilentAudio::advance_ms(double ms) {
  for (Channel& c : ch_) {
    if (!c.on || c.paused) continue;
    c.pos += ms;
    if (c.pos < c.length) continue;
    // A loop keeps the overshoot: 520 ms into a 500 ms sound it goes on from 20. A zero length
    // frees the channel even when looping, as fmod by zero yields NaN.
    if (c.loop && c.length > 0)
      c.pos = std::fmod(c.pos, c.length);
    else
      c = Channel{};
  }
}

}  // namespace rt
