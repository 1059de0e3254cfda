// The save file on a real disk: one series save (what a results screen's start and each of its buttons
// write) and the whole load of "CARGAR", over a file that holds every section.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/install.h"
#include "runtime/headless/recording_canvas.h"
#include "runtime/headless/silent_audio.h"
#include "shell/save_file.h"
#include "tests/harness.h"

namespace {

namespace fs = std::filesystem;

// A game over a data folder beside the build, so the writes go through the file system with its syncs.
struct DiskGame {
  fs::path dir;
  rt::DiskStore store;
  rt::RecordingCanvas canvas;
  rt::SilentAudio audio{&test::baked_assets()};
  rt::NullAdService ads;
  rt::Game game{rt::Backends{&canvas, &audio, &store, &ads, &test::baked_assets(), [] { return std::uint64_t(1); }}};

  explicit DiskGame(fs::path d) : dir(std::move(d)), store(dir.string()) {
    velmo::install_game(game);
    game.start("Menu");
    for (const velmo::SeriesRow& s : velmo::all_series()) velmo::save::save_series(game, s.series);
  }
  ~DiskGame() { fs::remove_all(dir); }
};

fs::path fresh_dir() {
  std::string pattern = (fs::current_path() / "velmo-save-bench-XXXXXX").string();
  return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
}

void BM_SeriesSave(benchmark::State& st) {
  DiskGame g(fresh_dir());
  for (auto _ : st) velmo::save::save_series(g.game, velmo::Series::Treble);
}
BENCHMARK(BM_SeriesSave)->Unit(benchmark::kMicrosecond);

void BM_CargarLoad(benchmark::State& st) {
  DiskGame g(fresh_dir());
  for (auto _ : st) velmo::save::load(g.game);
}
BENCHMARK(BM_CargarLoad)->Unit(benchmark::kMicrosecond);

// The largest file the game reads: the player's sections, then as many one-key sections as fit under the limit.
void BM_CargarLargestFile(benchmark::State& st) {
  DiskGame g(fresh_dir());
  std::string text = *g.store.read(velmo::save::kFile);
  for (int n = 0;; ++n) {
    const std::string section = "[x" + std::to_string(n) + "]\nk=0\n";
    if (text.size() + section.size() > rt::FileStore::kMaxFileBytes) break;
    text += section;
  }
  g.store.save(velmo::save::kFile, text);
  for (auto _ : st) velmo::save::load(g.game);
  st.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_CargarLargestFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
