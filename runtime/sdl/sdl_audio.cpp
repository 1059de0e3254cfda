#include "runtime/sdl/sdl_audio.h"

#include <SDL.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "runtime/headless/silent_audio.h"

namespace rt {

namespace {
constexpr int kRate = 44100;
constexpr int kMixChannels = 2;  // every sound is mixed as 16-bit stereo at kRate
constexpr int kDecodeNice = 10;
constexpr int kDecodeAheadFrames = 4096;  // 93 ms of a streamed track, 16 KiB
constexpr int kLargerBuffers[] = {SdlAudio::kBufferFrames, 1024, 2048};  // for devices that refuse smaller

std::string read_file(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

// vorbisfile reads the Ogg bytes from memory.
struct OggBytes {
  const std::string* bytes;
  std::size_t at = 0;
};

std::size_t ogg_read(void* to, std::size_t size, std::size_t count, void* source) {
  auto* b = static_cast<OggBytes*>(source);
  const std::size_t n = std::min(size * count, b->bytes->size() - b->at);
  std::memcpy(to, b->bytes->data() + b->at, n);
  b->at += n;
  return size ? n / size : 0;
}

int ogg_seek(void* source, ogg_int64_t offset, int whence) {
  auto* b = static_cast<OggBytes*>(source);
  const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(b->at) : ogg_int64_t(b->bytes->size());
  if (base + offset < 0 || base + offset > ogg_int64_t(b->bytes->size())) return -1;
  b->at = std::size_t(base + offset);
  return 0;
}

long ogg_tell(void* source) { return long(static_cast<OggBytes*>(source)->at); }

const ov_callbacks kOggFromMemory = {ogg_read, ogg_seek, nullptr, ogg_tell};

// One Ogg Vorbis decoder over bytes in memory, giving 16-bit samples as the file holds them.
class OggDecoder {
 public:
  explicit OggDecoder(const std::string& bytes) : source_{&bytes} {
    open_ = ov_open_callbacks(&source_, &file_, nullptr, 0, kOggFromMemory) == 0;
    if (!open_) return;
    const vorbis_info* info = ov_info(&file_, -1);
    channels_ = info ? info->channels : 0;
    rate_ = info ? int(info->rate) : 0;
  }
  ~OggDecoder() {
    if (open_) ov_clear(&file_);
  }
  OggDecoder(const OggDecoder&) = delete;
  OggDecoder& operator=(const OggDecoder&) = delete;

  bool ok() const { return open_ && channels_ > 0 && rate_ > 0; }
  // Mixed as it is: no conversion between the file and the mix.
  bool plays_as_mixed() const { return ok() && rate_ == kRate && (channels_ == 1 || channels_ == kMixChannels); }
  int channels() const { return channels_; }
  int rate() const { return rate_; }
  long frames() { return long(ov_pcm_total(&file_, -1)); }

  // Up to `frames` frames into `out` as stereo (a mono file on both sides); fewer only at the end.
  int read_stereo(std::int16_t* out, int frames) {
    int got = 0;
    while (got < frames) {
      std::int16_t* at = out + std::size_t(got) * kMixChannels;
      // A mono file's samples go to the back half, to be spread over both sides below.
      std::int16_t* into = channels_ == 1 ? at + (frames - got) : at;
      const int want = (frames - got) * channels_ * 2;
      int section = 0;
      const long n = ov_read(&file_, reinterpret_cast<char*>(into), want, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1,
                             &section);
      if (n == OV_HOLE) continue;
      if (n <= 0) break;
      const int read = int(n / (2 * channels_));
      if (channels_ == 1)
        for (int i = 0; i < read; ++i) at[2 * i] = at[2 * i + 1] = into[i];
      got += read;
    }
    return got;
  }

  bool rewind() { return ov_pcm_seek(&file_, 0) == 0; }

 private:
  OggBytes source_;
  OggVorbis_File file_{};
  bool open_ = false;
  int channels_ = 0, rate_ = 0;
};

// Converts samples to the mix's format through SDL; empty when SDL cannot.
std::vector<std::int16_t> to_mix_format(const void* data, std::size_t bytes, SDL_AudioFormat format, int channels,
                                        int rate) {
  std::vector<std::int16_t> out;
  if (format == AUDIO_S16SYS && channels == kMixChannels && rate == kRate) {
    out.resize(bytes / 2);
    std::memcpy(out.data(), data, out.size() * 2);
    return out;
  }
  SDL_AudioStream* stream = SDL_NewAudioStream(format, Uint8(channels), rate, AUDIO_S16SYS, kMixChannels, kRate);
  if (!stream) return out;
  if (SDL_AudioStreamPut(stream, data, int(bytes)) == 0 && SDL_AudioStreamFlush(stream) == 0) {
    out.resize(std::size_t(SDL_AudioStreamAvailable(stream)) / 2);
    out.resize(std::size_t(std::max(0, SDL_AudioStreamGet(stream, out.data(), int(out.size() * 2)))) / 2);
  }
  SDL_FreeAudioStream(stream);
  return out;
}

std::vector<std::int16_t> decode_ogg(const std::string& bytes) {
  OggDecoder ogg(bytes);
  if (!ogg.ok()) return {};
  std::vector<std::int16_t> samples(std::size_t(std::max(0L, ogg.frames())) * kMixChannels);
  samples.resize(std::size_t(ogg.read_stereo(samples.data(), int(samples.size() / kMixChannels))) * kMixChannels);
  if (ogg.plays_as_mixed()) return samples;
  // The decoder gave stereo at the file's rate.
  return to_mix_format(samples.data(), samples.size() * 2, AUDIO_S16SYS, kMixChannels, ogg.rate());
}

std::vector<std::int16_t> decode_wav(const std::string& file) {
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(file.c_str(), &spec, &data, &bytes)) return {};
  std::vector<std::int16_t> out = to_mix_format(data, bytes, spec.format, spec.channels, spec.freq);
  SDL_FreeWAV(data);
  return out;
}

bool is_ogg(const std::string& bytes) { return bytes.compare(0, 4, "OggS") == 0; }
}  // namespace

struct SdlAudio::Sound {
  std::vector<std::int16_t> samples;  // decoded: stereo at kRate
  std::string ogg;                    // streamed: the file's bytes, decoded as it plays
  bool streamed() const { return !ogg.empty(); }
};

struct SdlAudio::Voice {
  std::shared_ptr<const Sound> sound;
  std::unique_ptr<OggDecoder> stream;  // for a streamed sound, opened by the device's thread as it first mixes
  std::vector<std::int16_t> ahead;     // a streamed sound's samples decoded ahead, from `frame` on
  std::size_t frame = 0;               // the next frame: of the sound when decoded, of `ahead` when streamed
  bool loop = false, paused = false;

  // Adds the next `frames` frames into `sum`; false once a sound that does not loop has ended.
  bool add_to(std::int32_t* sum, int frames) {
    int done = 0;
    bool rewound = false;  // a loop that gives nothing after its rewind ends, instead of spinning
    while (done < frames) {
      const int got = sound->streamed() ? add_streamed(sum + kMixChannels * done, frames - done)
                                        : add_decoded(sum + kMixChannels * done, frames - done);
      done += got;
      if (done == frames) break;
      if (!loop || (got == 0 && rewound) || !rewind()) return false;
      rewound = true;
    }
    return true;
  }

 private:
  bool rewind() {
    frame = 0;
    ahead.clear();
    return !stream || stream->rewind();
  }

  static int add(std::int32_t* sum, const std::vector<std::int16_t>& samples, std::size_t& at, int frames) {
    const std::size_t total = samples.size() / kMixChannels;
    const int n = int(std::min<std::size_t>(std::size_t(frames), total - std::min(at, total)));
    const std::int16_t* from = samples.data() + at * kMixChannels;
    for (int i = 0; i < n * kMixChannels; ++i) sum[i] += from[i];
    at += std::size_t(n);
    return n;
  }

  int add_decoded(std::int32_t* sum, int frames) { return add(sum, sound->samples, frame, frames); }

  // The decoder runs once every kDecodeAheadFrames instead of at every mixing buffer: the device's thread wakes
  // with cold caches, and one long run of decoding costs less than many short ones.
  // Fewer than `frames` only at the track's end.
  int add_streamed(std::int32_t* sum, int frames) {
    int done = 0;
    while (done < frames) {
      if (frame * kMixChannels >= ahead.size() && !decode_ahead()) break;
      done += add(sum + kMixChannels * done, ahead, frame, frames - done);
    }
    return done;
  }

  bool decode_ahead() {
    if (!stream) stream = std::make_unique<OggDecoder>(sound->ogg);
    ahead.resize(std::size_t(kDecodeAheadFrames) * kMixChannels);
    ahead.resize(std::size_t(stream->read_stereo(ahead.data(), kDecodeAheadFrames)) * kMixChannels);
    frame = 0;
    return !ahead.empty();
  }
};

// Loads the manifest's sounds one after another; a sound asked for before its turn goes first.
class SdlAudio::Loader {
 public:
  // `first` runs on the loading thread before any sound loads; false: there is nothing to load them for.
  Loader(const AssetManifest& assets, std::function<bool()> first) : first_(std::move(first)) {
    // A missing file is known at once, so nothing waits for it.
    for (const auto& [name, info] : assets.sounds()) {
      std::error_code ec;
      if (std::filesystem::exists(info.file, ec)) queue_.push_back({name, info.file, info.length_ms >= kStreamFromMs});
      else done_[name] = nullptr;
    }
  }

  ~Loader() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    if (thread_) SDL_WaitThread(thread_, nullptr);
  }

  // Starts the loading, once. An SDL thread, so SDL frees what it keeps for the thread when it ends.
  void begin() {
    if (begun_) return;
    begun_ = true;
    auto loading = [](void* self) {
      static_cast<Loader*>(self)->run();
      return 0;
    };
    thread_ = SDL_CreateThread(loading, "velmo-sounds", this);
    if (!thread_) run();
  }

  // Null while pending; once loaded the sound, or null for good when it could not be.
  std::shared_ptr<const Sound> take(const std::string& sound, bool& pending) {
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
    begin();
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return finished_all_; });
  }

 private:
  struct Item {
    std::string name, file;
    bool stream = false;
  };

  static std::shared_ptr<const Sound> load(const Item& item) {
    auto s = std::make_shared<Sound>();
    std::string bytes = read_file(item.file);
    if (is_ogg(bytes)) {
      // A long sound whose file plays as it is mixed keeps only its Ogg bytes.
      if (item.stream && OggDecoder(bytes).plays_as_mixed()) s->ogg = std::move(bytes);
      else s->samples = decode_ogg(bytes);
    } else {
      s->samples = decode_wav(item.file);
    }
    if (s->samples.empty() && !s->streamed()) return nullptr;
    return s;
  }

  void run() {
    // Loading gives way to the frames: on a laptop of two cores they do not wait for it.
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), kDecodeNice);
    const bool wanted = first_();
    while (wanted) {
      Item item;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (quit_ || queue_.empty()) break;
        item = queue_.front();
        queue_.pop_front();
        busy_with_ = item.name;
      }
      std::shared_ptr<const Sound> s = load(item);
      if (!s) std::fprintf(stderr, "velmo: cannot load sound %s from %s\n", item.name.c_str(), item.file.c_str());
      std::lock_guard<std::mutex> lock(mutex_);
      done_[item.name] = std::move(s);
      busy_with_.clear();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    busy_with_.clear();
    finished_all_ = true;
    finished_.notify_all();
  }

  std::function<bool()> first_;
  std::mutex mutex_;
  std::condition_variable finished_;
  std::deque<Item> queue_;
  std::string busy_with_;
  std::unordered_map<std::string, std::shared_ptr<const Sound>> done_;
  bool quit_ = false, finished_all_ = false;
  bool begun_ = false;  // the game's thread only
  SDL_Thread* thread_ = nullptr;
};

std::unique_ptr<AudioBackend> SdlAudio::open(const AssetManifest& assets, int channels, bool verbose) {
  return std::unique_ptr<AudioBackend>(new SdlAudio(assets, channels, verbose));
}

SdlAudio::SdlAudio(const AssetManifest& assets, int channels, bool verbose)
    : assets_(&assets),
      channels_(channels),
      loader_(std::make_unique<Loader>(assets, [this, verbose] { return open_device(verbose); })),
      waiting_(std::size_t(channels)),
      voices_(std::size_t(channels)) {}

SdlAudio::~SdlAudio() {
  loader_.reset();  // the device is open, or known to be missing, once the loading has stopped
  if (device_state_ != kOpen) return;
  SDL_CloseAudioDevice(device_);  // the device's thread has ended when this returns
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::open_device(bool verbose) {
  SDL_AudioSpec got{};
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = kMixChannels;
    want.callback = &SdlAudio::mix;
    want.userdata = this;
    // Any other format of the device is SDL's to convert to; only the buffer may differ.
    for (int frames : kLargerBuffers) {
      want.samples = Uint16(frames);
      device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
      if (device_) break;
    }
  }
  if (!device_) {
    std::fprintf(stderr, "velmo: no sound device (%s); playing silently\n", SDL_GetError());
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_state_ = kNone;
    return false;
  }
  if (verbose)
    std::fprintf(stderr, "velmo: sound %s, mixing buffer of %d frames\n", SDL_GetCurrentAudioDriver(), got.samples);
  SDL_PauseAudioDevice(device_, 0);
  device_state_ = kOpen;
  return true;
}

void SdlAudio::wait_loaded() { loader_->wait_all(); }

bool SdlAudio::wait_idle(int channel, std::chrono::milliseconds limit) {
  if (channel < 0 || channel >= channels_ || device_state_ != kOpen) return true;
  std::unique_lock<std::mutex> lock(mutex_);
  return idle_.wait_for(lock, limit, [&] { return !voices_[std::size_t(channel)]; });
}

void SdlAudio::mix(void* self, std::uint8_t* out, int bytes) {
  auto& a = *static_cast<SdlAudio*>(self);
  const int frames = bytes / (2 * kMixChannels);
  std::lock_guard<std::mutex> lock(a.mutex_);
  a.sum_.assign(std::size_t(frames) * kMixChannels, 0);
  bool ended = false;
  for (std::unique_ptr<Voice>& v : a.voices_)
    if (v && !v->paused && !v->add_to(a.sum_.data(), frames)) {
      v.reset();
      ended = true;
    }
  auto* to = reinterpret_cast<std::int16_t*>(out);
  for (std::size_t i = 0; i < a.sum_.size(); ++i) to[i] = std::int16_t(std::clamp(a.sum_[i], -32768, 32767));
  if (ended) a.idle_.notify_all();
}

std::shared_ptr<const SdlAudio::Sound> SdlAudio::sound(const std::string& name, bool* pending) {
  *pending = false;
  auto it = sounds_.find(name);
  if (it != sounds_.end()) return it->second;
  std::shared_ptr<const Sound> s = loader_->take(name, *pending);
  if (!*pending) {
    if (!s) std::fprintf(stderr, "velmo: no sound %s\n", name.c_str());
    sounds_[name] = s;
  }
  return s;
}

void SdlAudio::start(int channel, const std::shared_ptr<const Sound>& s, bool loop) {
  auto v = std::make_unique<Voice>();
  v->sound = s;
  v->loop = loop;
  std::lock_guard<std::mutex> lock(mutex_);
  voices_[std::size_t(channel)].swap(v);
}

void SdlAudio::play(int channel, const std::string& name, bool loop) {
  if (channel < 0 || channel >= channels_) return;
  stop(channel);
  if (silent_) return silent_->play(channel, name, loop);
  bool pending = false;
  std::shared_ptr<const Sound> s = sound(name, &pending);
  if (s && device_state_ == kOpen) start(channel, s, loop);
  else if (s || pending) waiting_[std::size_t(channel)] = {name, loop, false, true};
}

void SdlAudio::advance_ms(double ms) {
  // After the first frame: neither the device nor the sounds' loading keeps it from the screen.
  loader_->begin();
  if (!silent_ && device_state_ == kNone) start_waiting_silently();
  if (silent_) return silent_->advance_ms(ms);
  if (device_state_ != kOpen) return;
  for (int channel = 0; channel < channels_; ++channel) {
    Waiting& w = waiting_[std::size_t(channel)];
    if (!w.active || w.paused) continue;
    bool pending = false;
    std::shared_ptr<const Sound> s = sound(w.sound, &pending);
    if (pending) continue;
    if (s) start(channel, s, w.loop);
    w = {};
  }
}

// Without a device the sounds waiting so far start now, and every later one, on the silent backend.
void SdlAudio::start_waiting_silently() {
  silent_ = std::make_unique<SilentAudio>(assets_, channels_);
  for (int channel = 0; channel < channels_; ++channel) {
    Waiting& w = waiting_[std::size_t(channel)];
    if (!w.active) continue;
    silent_->play(channel, w.sound, w.loop);
    if (w.paused) silent_->pause(channel);
    w = {};
  }
}

void SdlAudio::stop(int channel) {
  if (channel < 0 || channel >= channels_) return;
  waiting_[std::size_t(channel)] = {};
  if (silent_) return silent_->stop(channel);
  std::unique_ptr<Voice> gone;  // freed once the device may mix again
  std::lock_guard<std::mutex> lock(mutex_);
  gone.swap(voices_[std::size_t(channel)]);
  idle_.notify_all();
}

void SdlAudio::pause(int channel) {
  if (channel < 0 || channel >= channels_) return;
  waiting_[std::size_t(channel)].paused = true;
  if (silent_) return silent_->pause(channel);
  std::lock_guard<std::mutex> lock(mutex_);
  if (Voice* v = voices_[std::size_t(channel)].get()) v->paused = true;
}

void SdlAudio::resume(int channel) {
  if (channel < 0 || channel >= channels_) return;
  waiting_[std::size_t(channel)].paused = false;
  if (silent_) return silent_->resume(channel);
  std::lock_guard<std::mutex> lock(mutex_);
  if (Voice* v = voices_[std::size_t(channel)].get()) v->paused = false;
}

// A paused channel, or one waiting for its sound, still counts as playing, so it keeps its place in the pool.
bool SdlAudio::busy(int channel) const {
  if (channel < 0 || channel >= channels_) return false;
  if (silent_) return silent_->busy(channel);
  if (waiting_[std::size_t(channel)].active) return true;
  std::lock_guard<std::mutex> lock(mutex_);
  return voices_[std::size_t(channel)] != nullptr;
}

}  // namespace rt
