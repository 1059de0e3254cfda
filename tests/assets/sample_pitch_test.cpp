// The pitch samples as baked: each sounds the note its source writes, heard in the decoded file.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "runtime/sprites.h"
#include "tests/assets/sample_pitch.h"

namespace {

using namespace test_assets;

TEST(SamplePitch, EveryOneNoteSampleSoundsItsWrittenNote) {
  rt::AssetManifest manifest;
  ASSERT_TRUE(manifest.load(std::string(VELMO_ASSET_DIR) + "/manifest.txt"));
  std::set<int> keys;
  for (const auto& [name, info] : manifest.sounds()) {
    const int key = written_key(name);
    if (key < 0) continue;  // music, clicks, the answer sounds: no single piano note
    const double hz = fundamental_hz(read_sound(info.file));
    ASSERT_GT(hz, 0) << name;
    // A semitone is 100 cents: a wrong note, let alone a wrong octave, lies far outside.
    EXPECT_NEAR(cents(hz, key_hz(key)), 0, 30) << name << " sounds " << hz << " Hz for key " << key;
    EXPECT_TRUE(keys.insert(key).second) << name << ": a second sample of key " << key;
  }
  // The staves' and keyboards' notes: E2 (MIDI 40), the bass's lowest, to A5 (81), the treble's highest.
  std::set<int> chromatic;
  for (int k = 40; k <= 81; ++k) chromatic.insert(k);
  EXPECT_EQ(keys, chromatic);
}

// The measure itself, on tones whose pitch is known: a pure one, and one whose fundamental is weak
// under its second harmonic, as in a low piano note.
TEST(SamplePitch, TheFundamentalIsFoundWithoutOctaveErrors) {
  for (double hz : {41.2, 82.4, 130.8, 261.6, 440.0, 880.0, 1760.0}) {
    for (double fundamental_share : {1.0, 0.3}) {
      Sound s;
      s.ok = true;
      s.channels = 2;
      s.rate = 44100;
      for (int i = 0; i < s.rate / 2; ++i) {
        const double t = double(i) / s.rate;
        const double v = fundamental_share * std::sin(2 * M_PI * hz * t) + std::sin(2 * M_PI * 2 * hz * t) * 0.8 +
                         0.3 * std::sin(2 * M_PI * 3 * hz * t);
        s.left.push_back(std::int16_t(6000 * v));
        s.right.push_back(std::int16_t(6000 * v));
      }
      EXPECT_NEAR(cents(fundamental_hz(s), hz), 0, 5) << hz << " Hz, fundamental at " << fundamental_share;
    }
  }
}

}  // namespace
