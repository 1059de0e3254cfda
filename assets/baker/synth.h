#pragma once
// Offline rendering of a note list with FluidSynth, and its output as Ogg Vorbis.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/baker/notes.h"

namespace bake {

constexpr int kSampleRate = 44100;

struct Audio {
  std::vector<std::int16_t> samples;  // interleaved left, right
  int clipped = 0;                    // samples that hit full scale

  std::size_t frames() const { return samples.size() / 2; }
  int length_ms() const;
};

// Frames of a sound of that many seconds (nearest frame).
std::size_t seconds_to_frames(double seconds);

// One FluidSynth instance with the soundfont loaded; reuse it for many sounds, from one thread.
class Synth {
 public:
  explicit Synth(const std::filesystem::path& soundfont);  // throws std::runtime_error
  ~Synth();
  Synth(const Synth&) = delete;
  Synth& operator=(const Synth&) = delete;

  Audio render(const NoteList& list);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

bool write_ogg(const std::filesystem::path& path, const Audio& audio);  // atomic: temporary file, then rename

}  // namespace bake
