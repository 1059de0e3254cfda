// Reading and writing an INI document by its number of keys: both should grow in proportion (the report's
// "BigO" line), where reading once grew with the square and froze the level end on a large file.
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/storage.h"

namespace {

// One section of many keys, as a series save writes them.
std::string document_of(long keys) {
  std::string text = "[dato3]\n";
  for (long k = 0; k < keys; ++k) text += "sol" + std::to_string(k) + "=" + std::to_string(k % 200) + "\n";
  return text;
}

void BM_IniParse(benchmark::State& st) {
  const std::string text = document_of(st.range(0));
  for (auto _ : st) benchmark::DoNotOptimize(rt::IniDocument::parse(text));
  st.SetComplexityN(st.range(0));
  st.SetBytesProcessed(std::int64_t(st.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_IniParse)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Unit(benchmark::kMillisecond)->Complexity();

void BM_IniSerialise(benchmark::State& st) {
  const rt::IniDocument doc = rt::IniDocument::parse(document_of(st.range(0)));
  for (auto _ : st) benchmark::DoNotOptimize(doc.serialise());
  st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_IniSerialise)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
