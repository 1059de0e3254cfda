// The SDL sound backend on SDL's dummy device: channels play, pause, resume and stop as the mixer asks.
#include "runtime/sdl/sdl_audio.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "runtime/headless/silent_audio.h"

namespace {

namespace fs = std::filesystem;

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

  std::unique_ptr<rt::AudioBackend> open_dummy() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return rt::SdlAudio::open(assets, 8);
  }
};

TEST_F(AudioTest, ChannelsPlayPauseResumeAndStop) {
  auto audio = open_dummy();
  if (!dynamic_cast<rt::SdlAudio*>(audio.get())) GTEST_SKIP() << "no dummy audio driver in this SDL";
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
  if (!dynamic_cast<rt::SdlAudio*>(audio.get())) GTEST_SKIP() << "no dummy audio driver in this SDL";
  audio->play(0, "sndBroken", false);
  audio->play(1, "sndNobodyBaked", false);
  EXPECT_FALSE(audio->busy(0));
  EXPECT_FALSE(audio->busy(1));
  audio->play(99, "sndLong", false);
  audio->play(-1, "sndLong", false);
  EXPECT_FALSE(audio->busy(99));
  EXPECT_FALSE(audio->busy(-1));
}

TEST_F(AudioTest, AFinishedSoundFreesItsChannelForTheMixer) {
  auto audio = open_dummy();
  if (!dynamic_cast<rt::SdlAudio*>(audio.get())) GTEST_SKIP() << "no dummy audio driver in this SDL";
  rt::Mixer mixer(*audio);
  mixer.play("sndShort", 10, false);
  mixer.play("sndLong", 10, true);
  EXPECT_EQ(mixer.copies("sndShort"), 1);
  // The device plays in real time; a 40 ms sound is long over well within this wait.
  for (int i = 0; i < 200 && mixer.copies("sndShort") > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    mixer.advance_ms(10);
  }
  EXPECT_EQ(mixer.copies("sndShort"), 0);
  EXPECT_EQ(mixer.copies("sndLong"), 1);
  mixer.pause_all();
  ASSERT_EQ(mixer.playing().size(), 1u);
  EXPECT_TRUE(mixer.playing()[0].paused);
  mixer.stop("sndLong");
  EXPECT_EQ(mixer.copies("sndLong"), 0);
}

TEST_F(AudioTest, NoDeviceFallsBackToSilentSound) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto audio = rt::SdlAudio::open(assets, 8);
  ASSERT_NE(dynamic_cast<rt::SilentAudio*>(audio.get()), nullptr);
  audio->play(0, "sndLong", false);
  EXPECT_TRUE(audio->busy(0));
  unsetenv("SDL_AUDIODRIVER");
}

// The baked sounds are Ogg Vorbis, decoded in the background from the start: a start asked for at once
// still plays, and a short sound frees its channel once it has played its length.
TEST_F(AudioTest, BakedSoundsDecodeInTheBackgroundAndPlayTheirLength) {
  rt::AssetManifest baked;
  ASSERT_TRUE(baked.load(std::string(VELMO_ASSET_DIR) + "/manifest.txt"));
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto audio = rt::SdlAudio::open(baked, 8);
  auto* sdl = dynamic_cast<rt::SdlAudio*>(audio.get());
  if (!sdl) GTEST_SKIP() << "no dummy audio driver in this SDL";
  rt::Mixer mixer(*audio);
  mixer.play("sndBotones", 100, false);
  mixer.play("sndFondo", 100, true);
  EXPECT_EQ(mixer.copies("sndBotones"), 1) << "waiting for its decoding counts as playing";
  sdl->wait_loaded();
  const auto started = std::chrono::steady_clock::now();
  while (mixer.copies("sndBotones") > 0 && std::chrono::steady_clock::now() - started < std::chrono::seconds(3)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    mixer.advance_ms(10);
  }
  EXPECT_EQ(mixer.copies("sndBotones"), 0) << "a 245 ms click is over within seconds";
  EXPECT_EQ(mixer.copies("sndFondo"), 1) << "the looped track goes on";
}

}  // namespace
