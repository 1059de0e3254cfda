// A piano frame with every key held: the staff makes the held notes again at every step, so the cost of
// a frame must not grow with how long the keys are held.
#include <benchmark/benchmark.h>

#include "tests/harness.h"

namespace {

const char* const kKeyTypes[] = {"objPianoIz", "objPianoCenBlanco", "objPianoDer", "objPianoCen", "objNotaFin"};

// Holds all twenty keys of the treble piano for `held` frames.
void hold_every_key(test::GameFixture& f, int held) {
  f.frames(2);
  for (const char* type : kKeyTypes)
    for (int k = 0; k < f.game.count(type); ++k) f.press(type, k);
  f.frames(held);
}

void BM_PianoFrameAllKeysHeld(benchmark::State& st) {
  test::GameFixture f("PianoSol");
  hold_every_key(f, int(st.range(0)));
  for (auto _ : st) f.game.frame();
  st.counters["instances"] = double(f.game.instances().size());
}
// Held for one frame, ten seconds and a minute at 60 fps.
BENCHMARK(BM_PianoFrameAllKeysHeld)->Arg(1)->Arg(600)->Arg(3600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
