// A game drawn on real pixels (SDL's offscreen canvas) with the silent mixer, a store in memory and the
// recording ad service, started in a room and played past its fade-in.
#pragma once

#include <memory>
#include <string>

#include "app/install.h"
#include "runtime/headless/silent_audio.h"
#include "runtime/sdl/sdl_canvas.h"
#include "tests/harness.h"

namespace test {

struct PixelScreen {
  std::unique_ptr<rt::SdlCanvas> canvas = rt::SdlCanvas::offscreen(baked_assets());
  rt::SilentAudio audio{&baked_assets()};
  rt::MemoryStore store;
  rt::RecordingAdService ads;
  rt::Game game{rt::Backends{canvas.get(), &audio, &store, &ads, &baked_assets(), [] { return 1; }}};

  explicit PixelScreen(const std::string& room) {
    velmo::install_game(game);
    game.start(room);
    for (int i = 0; i < 20; ++i) game.frame();  // past the fade-in
  }
};

}  // namespace test
