#pragma once
// A whole game on headless backends, driven through the same frame loop that plays it.
#include <gtest/gtest.h>

#include <string>

#include "runtime/game.h"
#include "runtime/headless/recording_canvas.h"
#include "runtime/headless/silent_audio.h"
#include "shell/state.h"

namespace test {

// The baked manifest of the build, so instances have their real sizes and boxes.
const rt::AssetManifest& baked_assets();

// Every Headless game reports an unknown name, or a placement of the wrong class, as a test failure that
// names the room and the name.
struct Headless {
  rt::RecordingCanvas canvas;
  rt::SilentAudio audio{&baked_assets()};
  rt::MemoryStore store;
  rt::RecordingAdService ads;
  rt::Game game;

  explicit Headless(std::uint64_t seed = 1);

  void frames(int n);
  rt::Instance* nth(const std::string& type, int k = 0) const;  // k-th active instance of the type
  // Press (and release) at the centre of the k-th instance's box; applied in the next frame.
  void press(const std::string& type, int k = 0);
  void release(const std::string& type, int k = 0);
  void tap(const std::string& type, int k = 0);  // press, one frame, release, one frame
  int copies(const std::string& sound) const { return const_cast<rt::Game&>(game).mixer().copies(sound); }
};

// The full game, installed and started in its first room (or the named one).
struct GameFixture : Headless {
  explicit GameFixture(const std::string& room = {}, std::uint64_t seed = 1);
  velmo::SharedState& state() const;  // this game's own shared state
};

// Whether a type or room is named by the game but belongs to work still to come (tests/pending_names.h).
bool pending_name(const std::string& name);

}  // namespace test
