#pragma once
// Sound on SDL's audio device: plays what the runtime's Mixer tells it, on the channel it is told, mixed here.
// Once the first frame is done, a thread of its own opens the device and loads the sounds, so the first frame
// waits for neither. The short sounds are decoded whole; the long ones (the looped tracks) are kept as their
// Ogg bytes and decoded as they play. A sound asked for before it is ready starts as soon as it is. Without a
// device, every sound runs its course silently, as with --mute.
#include <atomic>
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

class SilentAudio;

class SdlAudio : public AudioBackend {
 public:
  // Frames of the mixing buffer asked of the device: 512 at 44.1 kHz is 11.6 ms, so a press is heard within
  // about 6 ms on average, and the device's thread wakes 86 times a second instead of 172.
  static constexpr int kBufferFrames = 512;
  // Sounds at least this long (by the manifest) play from their Ogg bytes instead of being held decoded.
  static constexpr double kStreamFromMs = 5000;

  // Returns at once, always an SdlAudio; the device opens later (see above), or the sounds play silently if
  // none can be opened.
  static std::unique_ptr<AudioBackend> open(const AssetManifest& assets, int channels = 32, bool verbose = false);
  ~SdlAudio() override;

  int channels() const override { return channels_; }
  void play(int channel, const std::string& sound, bool loop) override;
  void stop(int channel) override;
  void pause(int channel) override;
  void resume(int channel) override;
  bool busy(int channel) const override;
  void advance_ms(double ms) override;  // starts the loading, then the waiting sounds whose turn has come

  // For tests and tools: opens the device and loads every sound now, and blocks until that is done.
  void wait_loaded();
  // Once the device was tried: whether sound is heard.
  bool has_device() const { return device_state_ == kOpen; }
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
  SdlAudio(const AssetManifest& assets, int channels, bool verbose);
  bool open_device(bool verbose);  // the loader's thread
  void start_waiting_silently();
  // The loaded sound; null while it is still loading (`*pending` true) or when it cannot be.
  std::shared_ptr<const Sound> sound(const std::string& name, bool* pending);
  void start(int channel, const std::shared_ptr<const Sound>& s, bool loop);
  static void mix(void* self, std::uint8_t* out, int bytes);  // the device's thread

  enum DeviceState { kOpening, kOpen, kNone };
  const AssetManifest* assets_;
  int channels_;
  std::uint32_t device_ = 0;                    // set before device_state_ leaves kOpening
  std::atomic<int> device_state_{kOpening};
  std::unique_ptr<SilentAudio> silent_;         // without a device
  std::unique_ptr<Loader> loader_;
  std::unordered_map<std::string, std::shared_ptr<const Sound>> sounds_;  // taken from the loader
  std::vector<Waiting> waiting_;                                          // by channel

  // Shared with the device's thread.
  mutable std::mutex mutex_;
  std::condition_variable idle_;
  std::vector<std::unique_ptr<Voice>> voices_;  // by channel; null when the channel is free
  std::vector<std::int32_t> sum_;               // the mixing buffer
};

}  // namespace rt
