#pragma once
// An audio backend with no device: it knows each sound's length and lets time pass by the frame.
#include <map>
#include <string>
#include <vector>

#include "runtime/mixer.h"
#include "runtime/sprites.h"

namespace rt {

class SilentAudio : public AudioBackend {
 public:
  explicit SilentAudio(const AssetManifest* assets = nullptr, int channels = 32);
  int channels() const override { return int(ch_.size()); }
  void play(int channel, const std::string& sound, bool loop) override;
  void stop(int channel) override;
  void pause(int channel) override;
  void resume(int channel) override;
  bool busy(int channel) const override;
  void advance_ms(double ms) override;
  double position_ms(int channel) const { return ch_[channel].pos; }  // where the sound stands

 private:
  struct Channel {
    std::string sound;
    bool loop = false, paused = false, on = false;
    double pos = 0, length = 0;
  };
  const AssetManifest* assets_;
  std::vector<Channel> ch_;
};

}  // namespace rt
