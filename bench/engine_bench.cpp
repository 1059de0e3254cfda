// Per-frame cost of the engine's logic with many instances, and of a headless frame drawn in software,
// with the allocations a frame makes (every operator new of this program is counted).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "runtime/game.h"
#include "runtime/headless/silent_audio.h"
#include "runtime/sdl/sdl_canvas.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// The counting operator new takes its memory from malloc, so free is its delete; GCC cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Allocations per iteration of the benchmark's loop, as a counter beside its time.
class AllocationCount {
 public:
  explicit AllocationCount(benchmark::State& st) : st_(st), start_(allocations.load()) {}
  ~AllocationCount() {
    st_.counters["allocs_per_frame"] = st_.iterations() ? double(allocations.load() - start_) / double(st_.iterations()) : 0;
  }

 private:
  benchmark::State& st_;
  long start_;
};

// Drawing excluded: every call returns at once.
class NullCanvas : public rt::Canvas {
 public:
  void begin_frame(int, int) override {}
  void end_frame() override {}
  void sprite(const rt::SpriteDraw&) override {}
  void text(double, double, const std::string&, double, double) override {}
  void rect(double, double, double, double, bool) override {}
  void image(rt::ImageId, double, double) override {}
  std::string shown_png() override { return {}; }
  bool capture_png(const std::string&) override { return true; }
  rt::ImageId decode_png(const std::string&) override { return -1; }
  void free_image(rt::ImageId) override {}
};

// A timer that re-arms itself, a step that moves it, and a press it counts: the work of a typical button.
class Ticker : public rt::Instance {
 public:
  void on_create() override {
    set_sprite("sprBench");
    timer[0] = 1 + int(id() % 30);
  }
  void on_timer(int) override {
    timer[0] = 30;
    ++ticks;
  }
  void on_step() override {
    x += dx;
    if (x < 0 || x > 1000) dx = -dx;
  }
  void on_press() override { ++presses; }
  double dx = 0.5;
  int ticks = 0, presses = 0;
};

rt::SpriteInfo bench_sprite() {
  rt::SpriteInfo s;
  s.name = "sprBench";
  s.width = s.height = 24;
  s.xorig = s.yorig = 12;
  s.bbox = {0, 0, 23, 23};
  return s;
}

struct Engine {
  rt::AssetManifest assets;
  NullCanvas canvas;
  rt::SilentAudio audio;
  rt::MemoryStore store;
  std::unique_ptr<rt::Game> game;

  explicit Engine(bool visible) {
    assets.add_sprite(bench_sprite());
    game = std::make_unique<rt::Game>(rt::Backends{&canvas, &audio, &store, nullptr, &assets, [] { return 7u; }});
    game->register_type<Ticker>("Ticker");
    rt::RoomDef room;
    room.name = "Bench";
    for (int i = 0; i < 1000; ++i)
      room.placements.push_back({"Ticker", double(20 + (i % 40) * 25), double(20 + (i / 40) * 30),
                                 [visible](rt::Instance& in) { in.visible = visible; }});
    game->add_room(room);
    game->start();
  }
};

void run_engine(benchmark::State& st, bool visible) {
  Engine e(visible);
  int k = 0;
  AllocationCount count(st);
  for (auto _ : st) {
    // A press each frame, somewhere over the grid.
    e.game->queue_press(20 + (k % 40) * 25, 20 + (k % 25) * 30);
    ++k;
    e.game->frame();
  }
  st.counters["instances"] = double(e.game->count("Ticker"));
}

// Timers, steps, motion and the pointer hit test over 1,000 active instances; nothing is visible.
void BM_EngineLogic1000(benchmark::State& st) { run_engine(st, false); }
BENCHMARK(BM_EngineLogic1000)->Unit(benchmark::kMicrosecond);

// The same with every instance visible: adds the depth sort and the draw calls, on a canvas that draws nothing.
void BM_EngineLogic1000WithDrawCalls(benchmark::State& st) { run_engine(st, true); }
BENCHMARK(BM_EngineLogic1000WithDrawCalls)->Unit(benchmark::kMicrosecond);

// ---- a headless frame in software ----

const rt::AssetManifest& baked() {
  static rt::AssetManifest m = [] {
    rt::AssetManifest a;
    a.load(std::string(VELMO_ASSET_DIR) + "/manifest.txt");
    return a;
  }();
  return m;
}

// The game's own art smaller than the room, so the frame looks like a play screen, not 100 backgrounds.
std::vector<std::string> art() {
  std::vector<std::string> names;
  for (const auto& [name, s] : baked().sprites())
    if (s.width * s.height < 256 * 256) names.push_back(name);
  return names;
}

class Picture : public rt::Instance {};

// Thirty texts, as a results or map screen shows them; `turn` makes them wobble as the titles do.
class Labels : public rt::Instance {
 public:
  void on_draw() override {
    rt::Canvas& c = canvas();
    c.set_font(font);
    c.set_colour(rt::kBlack);
    c.set_halign(rt::HAlign::Center);
    c.set_valign(rt::VAlign::Middle);
    for (int i = 0; i < 30; ++i)
      c.text(80 + (i % 6) * 170, 60 + (i / 6) * 140, "Nivel " + std::to_string(i + 1) + "/60", turn ? angle : 0);
    angle = angle >= 6 ? -6 : angle + 0.4;
  }
  std::string font;
  bool turn = false;
  double angle = 0;
};

void run_software_frame(benchmark::State& st, bool turn) {
  std::vector<std::string> names = art();
  if (names.empty() || baked().fonts().empty()) {
    st.SkipWithError("no baked sprites or fonts");
    return;
  }
  auto canvas = rt::SdlCanvas::offscreen(baked());
  rt::SilentAudio audio(&baked());
  rt::MemoryStore store;
  rt::Game game(rt::Backends{canvas.get(), &audio, &store, nullptr, &baked(), [] { return 7u; }});
  game.register_type<Picture>("Picture");
  game.register_type<Labels>("Labels");
  rt::RoomDef room;
  room.name = "Bench";
  room.background = rt::make_colour(120, 200, 240);
  for (int i = 0; i < 100; ++i) {
    std::string sprite = names[i % names.size()];
    room.placements.push_back({"Picture", double(50 + (i % 10) * 100), double(40 + (i / 10) * 75),
                               [sprite](rt::Instance& in) { in.set_sprite(sprite); }});
  }
  const std::string font = baked().fonts().begin()->first;
  room.placements.push_back({"Labels", 0, 0, [font, turn](rt::Instance& in) {
                               auto& l = static_cast<Labels&>(in);
                               l.font = font;
                               l.turn = turn;
                             }});
  game.add_room(room);
  game.start();
  game.frame();  // textures load on first use
  AllocationCount count(st);
  for (auto _ : st) game.frame();
  st.counters["sprites"] = 100;
  st.counters["texts"] = 30;
}

// 100 sprites and 30 texts in a 1024x768 room, drawn by the SDL software renderer, per frame.
void BM_HeadlessFrame100Sprites30Texts(benchmark::State& st) { run_software_frame(st, false); }
BENCHMARK(BM_HeadlessFrame100Sprites30Texts)->Unit(benchmark::kMillisecond);

// The same with every text turning a little each frame through 31 angles, as the titles wobble.
void BM_HeadlessFrame100Sprites30TurningTexts(benchmark::State& st) { run_software_frame(st, true); }
BENCHMARK(BM_HeadlessFrame100Sprites30TurningTexts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
