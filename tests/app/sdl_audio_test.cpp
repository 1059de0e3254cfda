// The SDL sound backend on SDL's dummy device: channels play, pause, resume and stop as the mixer asks.
#include "runtime/sdl/sdl_audio.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::chrono::seconds kNeverOnAWorkingDevice{60};

// The sound backend SDL's side always opens as.
std::unique_ptr<rt::SdlAudio> open_sdl(const rt::AssetManifest& assets, int channels) {
  return std::unique_ptr<rt::SdlAudio>(static_cast<rt::SdlAudio*>(rt::SdlAudio::open(assets, channels).release()));
}

// A 16-bit stereo WAV of silence.
void write_wav(const fs::path& file, int ms) {
  const std::uint32_t rate = 44100, frames = rate * ms / 1000, bytes = frames * 4;
  std::ofstream f(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f << "RIFF";
  u32(36 + bytes);
  f << "WAVEfmt ";
  u32(16), u16(1), u16(2), u32(rate), u32(rate * 4), u16(4), u16(16);
  f << "data";
  u32(bytes);
  f << std::string(bytes, '\0');
}

struct AudioTest : ::testing::Test {
  fs::path dir;
  rt::AssetManifest assets;

  AudioTest() {
    char tmpl[] = "/tmp/velmo-audio-XXXXXX";
    dir = mkdtemp(tmpl);
    write_wav(dir / "long.wav", 3000);
    write_wav(dir / "short.wav", 40);
    std::ofstream(dir / "manifest.txt") << "sound sndLong long.wav 3000\nsound sndShort short.wav 40\n"
                                        << "sound sndBroken missing.wav 100\n";
    assets.load((dir / "manifest.txt").string());
  }
  ~AudioTest() override { fs::remove_all(dir); }

  // SDL's dummy device, opened and with every sound loaded; null when this SDL has no dummy driver.
  std::unique_ptr<rt::SdlAudio> open_dummy() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto audio = open_sdl(assets, 8);
    audio->wait_loaded();
    return audio->has_device() ? std::move(audio) : nullptr;
  }
};

TEST_F(AudioTest, ChannelsPlayPauseResumeAndStop) {
  auto audio = open_dummy();
  if (!audio) GTEST_SKIP() << "no dummy audio driver in this SDL";
  EXPECT_EQ(audio->channels(), 8);
  audio->play(3, "sndLong", true);
  EXPECT_TRUE(audio->busy(3));
  EXPECT_FALSE(audio->busy(2));
  audio->pause(3);
  EXPECT_TRUE(audio->busy(3)) << "a paused channel keeps its place";
  audio->resume(3);
  EXPECT_TRUE(audio->busy(3));
  audio->stop(3);
  EXPECT_FALSE(audio->busy(3));
}

TEST_F(AudioTest, UnplayableSoundsAndChannelsDoNothing) {
  auto audio = open_dummy();
  if (!audio) GTEST_SKIP() << "no dummy audio driver in this SDL";
  audio->play(0, "sndBroken", false);
  audio->play(1, "sndNobodyBaked", false);
  EXPECT_FALSE(audio->busy(0));
  EXPECT_FALSE(audio->busy(1));
  audio->play(99, "sndLong", false);
  audio->play(-1, "sndLong", false);
  EXPECT_FALSE(audio->busy(99));
  EXPECT_FALSE(audio->busy(-1));
}

// The device opens, and the sounds load, only from the first frame's end on: what the title asks for before
// that waits, counted as playing, and then plays its length.
TEST_F(AudioTest, SoundsAskedForBeforeTheDeviceOpensPlayOnceItHas) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto audio = open_sdl(assets, 8);
  rt::Mixer mixer(*audio);
  const int short_channel = mixer.play("sndShort", 10, false);
  mixer.play("sndLong", 10, true);
  EXPECT_EQ(mixer.copies("sndShort"), 1) << "waiting for the device counts as playing";
  audio->wait_loaded();
  if (!audio->has_device()) GTEST_SKIP() << "no dummy audio driver in this SDL";
  mixer.advance_ms(0);  // starts the sounds that waited
  // The device tells when it has played the 40 ms; the limit only keeps a broken device from hanging the run.
  EXPECT_TRUE(audio->wait_idle(short_channel, kNeverOnAWorkingDevice));
  mixer.advance_ms(0);
  EXPECT_EQ(mixer.copies("sndShort"), 0);
  EXPECT_EQ(mixer.copies("sndLong"), 1);
  mixer.pause_all();
  ASSERT_EQ(mixer.playing().size(), 1u);
  EXPECT_TRUE(mixer.playing()[0].paused);
  mixer.stop("sndLong");
  EXPECT_EQ(mixer.copies("sndLong"), 0);
}

// Without a device the sounds still run their course, by their lengths, as the frames pass.
TEST_F(AudioTest, NoDevicePlaysSilentlyByTheSoundsLengths) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto audio = open_sdl(assets, 8);
  audio->play(0, "sndLong", false);
  audio->pause(0);
  EXPECT_TRUE(audio->busy(0));
  audio->wait_loaded();
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_FALSE(audio->has_device());
  audio->advance_ms(2000);
  EXPECT_TRUE(audio->busy(0)) << "the start asked for before the device failed, still paused";
  audio->resume(0);
  audio->advance_ms(2000);
  EXPECT_TRUE(audio->busy(0));
  audio->advance_ms(1000);
  EXPECT_FALSE(audio->busy(0)) << "3 s of the 3 s sound have passed";
  audio->play(1, "sndShort", true);
  audio->advance_ms(100);
  EXPECT_TRUE(audio->busy(1));
}

// The baked sounds are Ogg Vorbis, decoded in the background from the start: a start asked for at once
// still plays, and a short sound frees its channel once it has played its length.
TEST_F(AudioTest, BakedSoundsDecodeInTheBackgroundAndPlayTheirLength) {
  rt::AssetManifest baked;
  ASSERT_TRUE(baked.load(std::string(VELMO_ASSET_DIR) + "/manifest.txt"));
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto audio = open_sdl(baked, 8);
  rt::Mixer mixer(*audio);
  mixer.play("sndBotones", 100, false);
  mixer.play("sndFondo", 100, true);
  EXPECT_EQ(mixer.copies("sndBotones"), 1) << "waiting for its decoding counts as playing";
  audio->wait_loaded();
  if (!audio->has_device()) GTEST_SKIP() << "no dummy audio driver in this SDL";
  mixer.advance_ms(0);
  ASSERT_EQ(mixer.playing().size(), 2u);
  EXPECT_TRUE(audio->wait_idle(mixer.playing()[0].channel, kNeverOnAWorkingDevice));
  mixer.advance_ms(0);
  EXPECT_EQ(mixer.copies("sndBotones"), 0) << "the 245 ms click has played its length";
  EXPECT_EQ(mixer.copies("sndFondo"), 1) << "the looped track goes on";
}

// What SDL's disk driver mixed while `sound` played looped, from its first sound on, with `manifest_line` as the
// manifest's only sound line. The sound plays until a silent 800 ms marker, started with it, has ended.
std::vector<std::int16_t> mixed_loop(const fs::path& dir, const std::string& manifest_line) {
  const fs::path out = dir / "mixed.raw", manifest = dir / "loop.txt";
  std::ofstream(manifest) << manifest_line << "\nsound sndMarker marker.wav 800\n";
  write_wav(dir / "marker.wav", 800);
  rt::AssetManifest assets;
  EXPECT_TRUE(assets.load(manifest.string()));
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  {
    auto audio = open_sdl(assets, 2);
    audio->wait_loaded();
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_AUDIODRIVER");
    if (!audio->has_device()) return {};
    audio->play(0, "sndLoop", true);
    audio->play(1, "sndMarker", false);
    EXPECT_TRUE(audio->wait_idle(1, kNeverOnAWorkingDevice));
  }  // closing the device writes out what it mixed
  std::ifstream in(out, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  auto first = std::find_if(samples.begin(), samples.end(), [](std::int16_t v) { return v != 0; });
  return {first, samples.end()};
}

// A long track plays from its Ogg bytes as it is mixed: sample for sample what the whole decoded sound plays,
// across the seam where the loop starts again.
TEST_F(AudioTest, AStreamedTrackLoopsSampleForSampleAsTheDecodedOne) {
  const std::string click = std::string(VELMO_ASSET_DIR) + "/sound/sndBotones.ogg";  // 245 ms
  const std::vector<std::int16_t> decoded = mixed_loop(dir, "sound sndLoop " + click + " 245");
  const std::vector<std::int16_t> streamed = mixed_loop(dir, "sound sndLoop " + click + " 60000");
  if (decoded.empty() && streamed.empty()) GTEST_SKIP() << "no disk audio driver in this SDL";
  const std::size_t three_loops = 3 * 245 * 44100 / 1000 * 2;
  ASSERT_GT(decoded.size(), three_loops);
  ASSERT_GT(streamed.size(), three_loops);
  EXPECT_TRUE(std::equal(decoded.begin(), decoded.begin() + three_loops, streamed.begin()));
}

}  // namespace
