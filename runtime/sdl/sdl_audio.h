#pragma once
// Sound through SDL_mixer: plays what the runtime's Mixer tells it, on the channel it is told.
// Every sound of the manifest is decoded on a thread of its own from the start, so a room's sounds are
// ready before its first frame; one asked for before it is ready starts as soon as it is.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/mixer.h"
#include "runtime/sprites.h"

struct Mix_Chunk;

namespace rt {

class SdlAudio : public AudioBackend {
 public:
  // Frames of the mixing buffer asked of the device: 256 at 44.1 kHz is under 6 ms.
  static constexpr int kBufferFrames = 256;

  // The sound device, or the silent backend when none can be opened, so the game runs either way.
  static std::unique_ptr<AudioBackend> open(const AssetManifest& assets, int channels = 32, bool verbose = false);
  ~SdlAudio() override;

  int channels() const override { return channels_; }
  void play(int channel, const std::string& sound, bool loop) override;
  void stop(int channel) override;
  void pause(int channel) override;
  void resume(int channel) override;
  bool busy(int channel) const override;
  void advance_ms(double ms) override;  // starts the waiting sounds whose decoding has finished

  // Blocks until every sound is decoded; for tests and tools.
  void wait_loaded();

 private:
  class Loader;
  // A start asked for before its sound was decoded.
  struct Waiting {
    std::string sound;
    bool loop = false;
    bool paused = false;
    bool active = false;
  };
  SdlAudio(const AssetManifest& assets, int channels);
  // The decoded sound; null while it is still being decoded (`*pending` true) or when it cannot be.
  Mix_Chunk* chunk(const std::string& sound, bool* pending);
  void start(int channel, Mix_Chunk* c, bool loop);

  int channels_;
  std::unique_ptr<Loader> loader_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // the sounds this thread has taken from the loader
  std::vector<Waiting> waiting_;                        // by channel
};

}  // namespace rt
