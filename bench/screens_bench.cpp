// The software-rendered frame of every kind of screen, headless: drawn in full each time, the cost a screen
// pays whenever everything on it moves; and as played, where a frame is drawn again only where its calls
// changed (a wobbling title costs its boxes) and a frame equal to the last is not drawn at all.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include "app/install.h"
#include "runtime/sdl/sdl_platform.h"
#include "tests/harness.h"

namespace {

constexpr int kSettleFrames = 30;  // past the fade-in veil, with the first note standing

// `in_full`: every frame drawn whole; else as played, drawn again only where its calls changed.
void BM_ScreenFrame(benchmark::State& st, const std::string& room, bool in_full) {
  rt::SdlPlatform platform{rt::PlatformOptions{true, false, true}, test::baked_assets()};
  rt::MemoryStore store;
  rt::NullAdService ads;
  rt::Game game{rt::Backends{&platform.canvas(), &platform.audio(), &store, &ads, &test::baked_assets(),
                             [] { return std::uint64_t(1); }}};
  velmo::install_game(game);
  if (!game.has_room(room)) {
    st.SkipWithError(("no room " + room).c_str());
    return;
  }
  game.start(room);
  for (int i = 0; i < kSettleFrames; ++i) game.frame();
  double worst = 0;
  for (auto _ : st) {
    if (in_full) platform.canvas().draw_next_frame();
    const auto t0 = std::chrono::steady_clock::now();
    game.frame();
    worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  st.counters["worst_ms"] = worst;
}

// The title and the mode choice wobble their texts; the others show the worlds, a level of each clef and
// tier, and the placeholder pages.
const char* const kRooms[] = {"Menu",   "Seleccion", "MundosSol", "MundosFa2", "MundoRitmica", "Level1",
                              "LevelF81", "LevelC113", "roomResultado", "PianoSol", "Registro", "Avatar"};

const bool registered = [] {
  for (bool in_full : {true, false})
    for (const char* room : kRooms)
      benchmark::RegisterBenchmark(
          (std::string(in_full ? "BM_ScreenFrameDrawnInFull/" : "BM_ScreenFrameAsPlayed/") + room).c_str(),
          [room, in_full](benchmark::State& st) { BM_ScreenFrame(st, room, in_full); })
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.3);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
