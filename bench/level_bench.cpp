// The heaviest frame of a note-reading level: level 1, a note standing through its three-second window
// with the glyph pile on its slot, the HUD, the stars and the overlay drawn.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "runtime/sdl/sdl_platform.h"
#include "app/install.h"
#include "shell/context.h"
#include "tests/harness.h"

namespace {

// One three-second window at 60 fps piles 180 glyphs; the same note drawn for all 40 windows of level 1
// (each time two frames after the last, before the pile goes) piles 40 x 182.
constexpr int kOneWindow = 180;
constexpr int kWholeLevel = 40 * 182;

rt::Instance* controller(rt::Game& g) { return g.first("objClave"); }

std::vector<rt::Instance*> glyphs(rt::Game& g) {
  auto v = g.instances("objNota");
  if (v.empty()) v = g.instances("objNota2");
  return v;
}

// The first note of the level, held open until `pile` glyphs stand on its slot.
void pile_up(rt::Game& g, int pile) {
  while (velmo::shared(g).contador < 1) g.frame();
  while (int(glyphs(g).size()) < pile) {
    controller(g)->timer[1] = 1000;  // level 1 closes its window with timer 1
    g.frame();
  }
}

// Each frame adds one glyph to the pile; the oldest goes outside the clock, so every frame sees the same pile.
void steady_frames(benchmark::State& st, rt::Game& g) {
  for (auto _ : st) {
    controller(g)->timer[1] = 1000;
    g.frame();
    st.PauseTiming();
    glyphs(g).front()->destroy();
    st.ResumeTiming();
  }
  st.counters["instances"] = double(g.instances().size());
}

void BM_LevelFrameLogic(benchmark::State& st) {
  test::GameFixture f("Level1");
  pile_up(f.game, int(st.range(0)));
  steady_frames(st, f.game);
}
BENCHMARK(BM_LevelFrameLogic)->Arg(1)->Arg(kOneWindow)->Arg(kWholeLevel)->Unit(benchmark::kMicrosecond);

// The same frame drawn by the SDL software renderer into the room-sized target.
struct RenderedGame {
  rt::SdlPlatform platform{rt::PlatformOptions{true, false, true}, test::baked_assets()};
  rt::MemoryStore store;
  rt::NullAdService ads;
  rt::Game game{rt::Backends{&platform.canvas(), &platform.audio(), &store, &ads, &test::baked_assets(),
                             [] { return std::uint64_t(1); }}};
  RenderedGame() {
    velmo::install_game(game);
    game.start("Level1");
  }
};

void BM_LevelFrameRendered(benchmark::State& st) {
  RenderedGame r;
  pile_up(r.game, int(st.range(0)));
  steady_frames(st, r.game);
}
BENCHMARK(BM_LevelFrameRendered)->Arg(1)->Arg(kOneWindow)->Arg(kWholeLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
