// The software-rendered frame of every kind of screen, headless, drawn in full each time (a frame equal to
// the last is normally not drawn at all): the cost a screen pays whenever anything on it moves.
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

void BM_ScreenFrameDrawnInFull(benchmark::State& st, const std::string& room) {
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
    platform.canvas().draw_next_frame();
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
  for (const char* room : kRooms)
    benchmark::RegisterBenchmark((std::string("BM_ScreenFrameDrawnInFull/") + room).c_str(),
                                 [room](benchmark::State& st) { BM_ScreenFrameDrawnInFull(st, room); })
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.3);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
