#include "assets/baker/synth.h"

#include <fluidsynth.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <system_error>

namespace bake {
namespace {

constexpr double kSilence = 1.0 / 32768;  // below one 16-bit step
constexpr double kMaxLoopTail = 8.0;       // seconds of release rendered past a loop's end
constexpr double kEndFade = 0.005;         // seconds; only where a sound is cut while still sounding

struct Event {
  std::size_t frame;
  bool on;
  const NoteEvent* note;
};

std::vector<Event> schedule(const NoteList& list) {
  std::vector<Event> events;
  for (const auto& n : list.notes) {
    events.push_back({seconds_to_frames(n.start), true, &n});
    events.push_back({seconds_to_frames(n.end), false, &n});
  }
  // A note that ends where the same key starts again must be released first.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.frame != b.frame ? a.frame < b.frame : (!a.on && b.on);
  });
  return events;
}

// FluidSynth shares decoded samples between the synths of a process, but counts their users outside its
// lock: loading and freeing soundfonts one at a time keeps the count right.
std::mutex soundfont_mutex;

void quiet_fluidsynth_logs() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
  });
}

// Adds what sounds after the loop point into its beginning, as the next round of the loop would hear it.
void wrap_loop(std::vector<float>& channel, std::size_t loop_frames) {
  for (std::size_t i = loop_frames; i < channel.size(); ++i) channel[i % loop_frames] += channel[i];
  channel.resize(loop_frames);
}

void fade_out_if_cut(std::vector<float>& left, std::vector<float>& right) {
  const std::size_t n = left.size();
  const std::size_t fade = std::min(n, seconds_to_frames(kEndFade));
  float peak = 0;
  for (std::size_t i = n - fade; i < n; ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
  if (peak < kSilence) return;
  for (std::size_t i = 0; i < fade; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(fade);
    left[n - 1 - i] *= g;
    right[n - 1 - i] *= g;
  }
}

std::int16_t to_pcm(float x, int& clipped) {
  const float s = std::round(x * 32767.0f);
  if (s > 32767.0f || s < -32767.0f) ++clipped;
  return static_cast<std::int16_t>(std::clamp(s, -32767.0f, 32767.0f));
}

}  // namespace

std::size_t seconds_to_frames(double seconds) {
  return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kSampleRate));
}

int Audio::length_ms() const { return static_cast<int>(std::llround(frames() * 1000.0 / kSampleRate)); }

struct Synth::Impl {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* owner = nullptr;  // holds the loaded soundfont for the synths made per sound
  fluid_sfont_t* sfont = nullptr;
  fluid_synth_t* synth = nullptr;  // the synth of the sound being rendered
  std::vector<float> left, right;

  void run(std::size_t frames) {
    const std::size_t at = left.size();
    left.resize(at + frames);
    right.resize(at + frames);
    for (std::size_t done = 0; done < frames;) {
      const int n = static_cast<int>(std::min<std::size_t>(frames - done, 4096));
      fluid_synth_write_float(synth, n, left.data() + at + done, 0, 1, right.data() + at + done, 0, 1);
      done += n;
    }
  }

  float peak_since(std::size_t from) const {
    float peak = 0;
    for (std::size_t i = from; i < left.size(); ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    return peak;
  }

  void play(const Event& e, int (&program)[16]) {
    const NoteEvent& n = *e.note;
    if (!e.on) {
      fluid_synth_noteoff(synth, n.channel, n.key);
      return;
    }
    if (program[n.channel] != n.program) {
      fluid_synth_program_change(synth, n.channel, n.program);
      program[n.channel] = n.program;
    }
    fluid_synth_noteon(synth, n.channel, n.key, n.velocity);
  }

  // Renders on until the release and reverb have died away.
  void run_until_silent(double max_seconds) {
    const std::size_t block = 4096, limit = seconds_to_frames(max_seconds);
    for (std::size_t extra = 0; extra < limit; extra += block) {
      const std::size_t from = left.size();
      run(block);
      if (peak_since(from) < kSilence) return;
    }
  }

  // A fresh synth per sound: a reused one keeps releasing voices and its block phase, so a sound would bake
  // differently after another one. The soundfont stays loaded in the owner.
  class Sound {
   public:
    Sound(Impl& s, double gain) : s_(s) {
      s_.synth = new_fluid_synth(s_.settings);
      if (!s_.synth) throw std::runtime_error("cannot start FluidSynth");
      fluid_synth_add_sfont(s_.synth, s_.sfont);
      fluid_synth_set_gain(s_.synth, static_cast<float>(gain));
      s_.left.clear();
      s_.right.clear();
    }
    ~Sound() {
      fluid_synth_remove_sfont(s_.synth, s_.sfont);
      delete_fluid_synth(s_.synth);
      s_.synth = nullptr;
    }
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

   private:
    Impl& s_;
  };
};

Synth::Synth(const std::filesystem::path& soundfont) : impl_(std::make_unique<Impl>()) {
  quiet_fluidsynth_logs();
  impl_->settings = new_fluid_settings();
  fluid_settings_setnum(impl_->settings, "synth.sample-rate", kSampleRate);
  fluid_settings_setint(impl_->settings, "synth.threadsafe-api", 0);
  fluid_settings_setint(impl_->settings, "synth.chorus.active", 0);  // silent here: no preset sends to it
  const std::lock_guard<std::mutex> lock(soundfont_mutex);
  impl_->owner = new_fluid_synth(impl_->settings);
  const int id = impl_->owner ? fluid_synth_sfload(impl_->owner, soundfont.c_str(), 1) : FLUID_FAILED;
  if (id != FLUID_FAILED) impl_->sfont = fluid_synth_get_sfont_by_id(impl_->owner, id);
  if (!impl_->sfont) {
    if (impl_->owner) delete_fluid_synth(impl_->owner);
    delete_fluid_settings(impl_->settings);
    throw std::runtime_error("cannot load the soundfont " + soundfont.string());
  }
}

Synth::~Synth() {
  const std::lock_guard<std::mutex> lock(soundfont_mutex);
  delete_fluid_synth(impl_->owner);
  delete_fluid_settings(impl_->settings);
}

Audio Synth::render(const NoteList& list) {
  Impl& s = *impl_;
  const std::size_t length = seconds_to_frames(list.length());
  {
    Impl::Sound sound(s, list.gain);
    int program[16];
    std::fill(std::begin(program), std::end(program), -1);
    for (const Event& e : schedule(list)) {
      if (e.frame > s.left.size()) s.run(e.frame - s.left.size());
      s.play(e, program);
    }
    if (s.left.size() < length) s.run(length - s.left.size());
    if (list.loops()) s.run_until_silent(kMaxLoopTail);
  }
  if (list.loops()) {
    wrap_loop(s.left, length);
    wrap_loop(s.right, length);
  } else {
    s.left.resize(length);
    s.right.resize(length);
    fade_out_if_cut(s.left, s.right);
  }
  Audio audio;
  audio.samples.reserve(length * 2);
  for (std::size_t i = 0; i < length; ++i) {
    audio.samples.push_back(to_pcm(s.left[i], audio.clipped));
    audio.samples.push_back(to_pcm(s.right[i], audio.clipped));
  }
  return audio;
}

// Ogg Vorbis at a quality that is transparent for these sounds and about a tenth of the PCM. The stream's
// serial number is fixed, so the same sound always makes the same bytes.
bool write_ogg(const std::filesystem::path& path, const Audio& audio) {
  constexpr float kQuality = 0.4f;
  constexpr int kSerial = 0x56656c6d;
  constexpr std::size_t kBlock = 1024;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 2, kSampleRate, kQuality) != 0) {
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, kSerial);

  std::vector<unsigned char> bytes;
  ogg_page page;
  const auto put_page = [&bytes](const ogg_page& p) {
    bytes.insert(bytes.end(), p.header, p.header + p.header_len);
    bytes.insert(bytes.end(), p.body, p.body + p.body_len);
  };
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &header, &comments, &codebooks);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &comments);
  ogg_stream_packetin(&stream, &codebooks);
  while (ogg_stream_flush(&stream, &page) != 0) put_page(page);

  const std::size_t frames = audio.frames();
  for (std::size_t at = 0;; at += kBlock) {
    const std::size_t n = at < frames ? std::min(kBlock, frames - at) : 0;
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, int(n));
      for (std::size_t i = 0; i < n; ++i) {
        buffer[0][i] = audio.samples[2 * (at + i)] / 32768.0f;
        buffer[1][i] = audio.samples[2 * (at + i) + 1] / 32768.0f;
      }
    }
    vorbis_analysis_wrote(&dsp, int(n));  // 0: the end of the sound
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) put_page(page);
      }
    }
    if (n == 0) break;
  }
  while (ogg_stream_flush(&stream, &page) != 0) put_page(page);
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);

  const auto tmp = std::filesystem::path(path.string() + ".tmp");
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}

}  // namespace bake
