#pragma once
// Sound through SDL_mixer: plays what the runtime's Mixer tells it, on the channel it is told.
#include <memory>
#include <string>
#include <unordered_map>

#include "runtime/mixer.h"
#include "runtime/sprites.h"

struct Mix_Chunk;

namespace rt {

class SdlAudio : public AudioBackend {
 public:
  // The sound device, or the silent backend when none can be opened, so the game runs either way.
  static std::unique_ptr<AudioBackend> open(const AssetManifest& assets, int channels = 32);
  ~SdlAudio() override;

  int channels() const override { return channels_; }
  void play(int channel, const std::string& sound, bool loop) override;
  void stop(int channel) override;
  void pause(int channel) override;
  void resume(int channel) override;
  bool busy(int channel) const override;

 private:
  SdlAudio(const AssetManifest& assets, int channels) : assets_(assets), channels_(channels) {}
  Mix_Chunk* chunk(const std::string& sound);
  const AssetManifest& assets_;
  int channels_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: could not be loaded
};

}  // namespace rt
