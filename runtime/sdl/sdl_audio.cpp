#include "runtime/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "runtime/headless/silent_audio.h"

namespace rt {

namespace {
constexpr int kRate = 44100;
constexpr int kDecodeNice = 10;
constexpr int kLargerBuffers[] = {SdlAudio::kBufferFrames, 512, 1024, 2048};  // for devices that refuse smaller
}  // namespace

// Decodes the manifest's sounds one after another; a sound asked for before its turn goes first.
class SdlAudio::Loader {
 public:
  explicit Loader(const AssetManifest& assets) {
    // A missing file is known at once, so nothing waits for it.
    for (const auto& [name, info] : assets.sounds()) {
      std::error_code ec;
      if (std::filesystem::exists(info.file, ec)) queue_.push_back({name, info.file});
      else done_[name] = nullptr;
    }
    thread_ = std::thread([this] { run(); });
  }

  ~Loader() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    thread_.join();
    for (auto& [name, c] : done_)
      if (c) Mix_FreeChunk(c);
  }

  // Null while pending; once decoded the chunk, or null for good when it could not be.
  Mix_Chunk* take(const std::string& sound, bool& pending) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = done_.find(sound);
    if (it != done_.end()) {
      pending = false;
      return it->second;
    }
    for (auto q = queue_.begin(); q != queue_.end(); ++q)
      if (q->name == sound) {
        Item first = *q;
        queue_.erase(q);
        queue_.push_front(first);
        break;
      }
    pending = busy_with_ == sound || (!queue_.empty() && queue_.front().name == sound);
    return nullptr;
  }

  void wait_all() {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return queue_.empty() && busy_with_.empty(); });
  }

 private:
  struct Item {
    std::string name, file;
  };

  void run() {
    // Decoding gives way to the frames: on a laptop of two cores the first frame does not wait for it.
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), kDecodeNice);
    for (;;) {
      Item item;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (quit_ || queue_.empty()) break;
        item = queue_.front();
        queue_.pop_front();
        busy_with_ = item.name;
      }
      Mix_Chunk* c = Mix_LoadWAV(item.file.c_str());
      if (!c) std::fprintf(stderr, "velmo: cannot load sound %s: %s\n", item.name.c_str(), Mix_GetError());
      std::lock_guard<std::mutex> lock(mutex_);
      done_[item.name] = c;
      busy_with_.clear();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    busy_with_.clear();
    finished_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable finished_;
  std::deque<Item> queue_;
  std::string busy_with_;
  std::unordered_map<std::string, Mix_Chunk*> done_;
  bool quit_ = false;
  std::thread thread_;
};

std::unique_ptr<AudioBackend> SdlAudio::open(const AssetManifest& assets, int channels, bool verbose) {
  int opened = 0;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
    for (int frames : kLargerBuffers)
      if (Mix_OpenAudioDevice(kRate, MIX_DEFAULT_FORMAT, 2, frames, nullptr,
                              SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) == 0) {
        opened = frames;
        break;
      }
  if (!opened) {
    std::fprintf(stderr, "velmo: no sound device (%s); playing silently\n", SDL_GetError());
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<SilentAudio>(&assets, channels);
  }
  if (verbose)
    std::fprintf(stderr, "velmo: sound %s, mixing buffer of %d frames\n", SDL_GetCurrentAudioDriver(), opened);
  Mix_AllocateChannels(channels);
  return std::unique_ptr<AudioBackend>(new SdlAudio(assets, channels));
}

SdlAudio::SdlAudio(const AssetManifest& assets, int channels)
    : channels_(channels), loader_(std::make_unique<Loader>(assets)), waiting_(std::size_t(channels)) {}

SdlAudio::~SdlAudio() {
  Mix_HaltChannel(-1);
  loader_.reset();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::wait_loaded() { loader_->wait_all(); }

Mix_Chunk* SdlAudio::chunk(const std::string& sound, bool* pending) {
  *pending = false;
  auto it = chunks_.find(sound);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* c = loader_->take(sound, *pending);
  if (!*pending) {
    if (!c) std::fprintf(stderr, "velmo: no sound %s\n", sound.c_str());
    chunks_[sound] = c;
  }
  return c;
}

void SdlAudio::start(int channel, Mix_Chunk* c, bool loop) { Mix_PlayChannel(channel, c, loop ? -1 : 0); }

void SdlAudio::play(int channel, const std::string& sound, bool loop) {
  if (channel < 0 || channel >= channels_) return;
  Mix_HaltChannel(channel);
  waiting_[channel] = {};
  bool pending = false;
  if (Mix_Chunk* c = chunk(sound, &pending)) start(channel, c, loop);
  else if (pending) waiting_[channel] = {sound, loop, false, true};
}

void SdlAudio::advance_ms(double) {
  for (int channel = 0; channel < channels_; ++channel) {
    Waiting& w = waiting_[channel];
    if (!w.active || w.paused) continue;
    bool pending = false;
    Mix_Chunk* c = chunk(w.sound, &pending);
    if (pending) continue;
    if (c) start(channel, c, w.loop);
    w = {};
  }
}

void SdlAudio::stop(int channel) {
  if (channel < 0 || channel >= channels_) return;
  Mix_HaltChannel(channel);
  waiting_[channel] = {};
}

void SdlAudio::pause(int channel) {
  if (channel < 0 || channel >= channels_) return;
  Mix_Pause(channel);
  waiting_[channel].paused = true;
}

void SdlAudio::resume(int channel) {
  if (channel < 0 || channel >= channels_) return;
  Mix_Resume(channel);
  waiting_[channel].paused = false;
}

// A paused channel, or one waiting for its sound, still counts as playing, so it keeps its place in the pool.
bool SdlAudio::busy(int channel) const {
  return channel >= 0 && channel < channels_ && (Mix_Playing(channel) != 0 || waiting_[channel].active);
}

}  // namespace rt
