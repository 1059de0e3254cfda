#pragma once
// Sound on SDL's audio device: plays what the runtime's Mixer tells it, on the channel it is told, mixed here.
// The device opens at once; the sounds load on a thread of their own from the first frame on, so the first
// frame waits for none of them. The short sounds are decoded whole; the long ones (the looped tracks) are
// kept as their Ogg bytes and decoded as they play. A sound asked for before it is ready starts as soon as
// it is.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/mixer.h"
#include "runtime/sprites.h"

namespace rt {

class SdlAudio : public AudioBackend {
 public:
  // Frames of the mixing buffer asked of the device: 256 at 44.1 kHz is under 6 ms.
  static constexpr int kBufferFrames = 256;
  // Sounds at least this long (by the manifest) play from their Ogg bytes instead of being held decoded.
  static constexpr double kStreamFromMs = 5000;

  // The sound device, or the silent backend when none can be opened, so the game runs either way.
  static std::unique_ptr<AudioBackend> open(const AssetManifest& assets, int channels = 32, bool verbose = false);
  ~SdlAudio() override;

  int channels() const override { return channels_; }
  void play(int channel, const std::string& sound, bool loop) override;
  void stop(int channel) override;
  void pause(int channel) override;
  void resume(int channel) override;
  bool busy(int channel) const override;
  void advance_ms(double ms) override;  // starts the loading, then the waiting sounds whose turn has come

  // For tests and tools: blocks until every sound is loaded.
  void wait_loaded();
  // For tests and tools: blocks until the device has played the channel's sound to its end (or it was
  // stopped); false if that took longer than `limit`.
  bool wait_idle(int channel, std::chrono::milliseconds limit);

 private:
  class Loader;
  struct Sound;  // a loaded sound: decoded samples, or the Ogg bytes of a streamed one
  struct Voice;  // what a channel plays, and where it stands
  // A start asked for before its sound was loaded.
  struct Waiting {
    std::string sound;
    bool loop = false;
    bool paused = false;
    bool active = false;
  };
  SdlAudio(const AssetManifest& assets, int channels, std::uint32_t device);
  // The loaded sound; null while it is still loading (`*pending` true) or when it cannot be.
  std::shared_ptr<const Sound> sound(const std::string& name, bool* pending);
  void start(int channel, const std::shared_ptr<const Sound>& s, bool loop);
  static void mix(void* self, std::uint8_t* out, int bytes);  // the device's thread

  int channels_;
  std::uint32_t device_;
  std::unique_ptr<Loader> loader_;
  std::unordered_map<std::string, std::shared_ptr<const Sound>> sounds_;  // taken from the loader
  std::vector<Waiting> waiting_;                                          // by channel

  // Shared with the device's thread.
  mutable std::mutex mutex_;
  std::condition_variable idle_;
  std::vector<std::unique_ptr<Voice>> voices_;  // by channel; null when the channel is free
  std::vector<std::int32_t> sum_;               // the mixing buffer
  std::vector<std::int16_t> decoded_;           // a streamed voice's samples, before they are added
};

}  // namespace rt
