#pragma once
// The pitch of a sound sample: the note its source writes, and the fundamental that sounds in the baked file.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/baker/notes.h"
#include "tests/assets/asset_files.h"

namespace test_assets {

// The source of a baked sound: assets/sound/<folder>/NAME.notes; empty when there is none.
inline std::filesystem::path sound_source(const std::string& name) {
  const std::filesystem::path root = std::filesystem::path(VELMO_SOURCE_DIR) / "assets/sound";
  for (const auto& folder : std::filesystem::directory_iterator(root)) {
    const auto p = folder.path() / (name + ".notes");
    if (std::filesystem::is_regular_file(p)) return p;
  }
  return {};
}

// The MIDI note of a sample whose source plays one piano note, -1 for any other sound.
inline int written_key(const std::string& name) {
  const auto source = sound_source(name);
  if (source.empty()) return -1;
  std::ifstream in(source);
  std::stringstream text;
  text << in.rdbuf();
  const bake::ParsedNotes parsed = bake::parse_notes(text.str());
  if (!parsed.ok() || parsed.list.notes.size() != 1) return -1;
  const bake::NoteEvent& note = parsed.list.notes[0];
  return note.program == 0 && note.channel != bake::kDrumChannel ? note.key : -1;
}

inline double key_hz(int key) { return 440.0 * std::pow(2.0, (key - 69) / 12.0); }
inline double cents(double hz, double reference_hz) { return 1200.0 * std::log2(hz / reference_hz); }

// The fundamental of a sound in Hz, by the YIN difference function (de Cheveigné and Kawahara) over a
// tenth of a second of its mono mix, once the attack has passed; 0 when no period stands out. Between
// 40 Hz and 2 kHz: every note of the staves and keyboards.
inline double fundamental_hz(const Sound& s, double from_s = 0.1) {
  constexpr int kWindow = 4096;
  constexpr double kThreshold = 0.15;
  const int max_lag = s.rate / 40, min_lag = s.rate / 2000;
  const std::size_t start = std::size_t(from_s * s.rate);
  if (!s.ok || s.left.size() < start + kWindow + max_lag + 2) return 0;
  std::vector<double> x(kWindow + max_lag + 2);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = double(s.left[start + i]) + s.right[start + i];
  // d'(tau): the squared difference to the sound tau samples later, normalised by its running mean.
  std::vector<double> d(max_lag + 2, 1.0);
  double sum = 0;
  for (int tau = 1; tau <= max_lag + 1; ++tau) {
    double diff = 0;
    for (int j = 0; j < kWindow; ++j) {
      const double delta = x[j] - x[j + tau];
      diff += delta * delta;
    }
    sum += diff;
    d[tau] = sum > 0 ? diff * tau / sum : 1.0;
  }
  // The first dip under the threshold, followed to its bottom, is the period; a parabola through the
  // bottom and its neighbours places it between two samples.
  for (int tau = min_lag; tau <= max_lag; ++tau) {
    if (d[tau] >= kThreshold) continue;
    while (tau + 1 <= max_lag && d[tau + 1] < d[tau]) ++tau;
    const double a = d[tau - 1], b = d[tau], c = d[tau + 1];
    const double bend = a - 2 * b + c;
    const double period = tau + (bend > 0 ? (a - c) / (2 * bend) : 0);
    return s.rate / period;
  }
  return 0;
}

}  // namespace test_assets
