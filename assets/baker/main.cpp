// velmo_baker: bakes the asset sources into the folder the game loads (see assets/README.md).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "assets/baker/bake.h"

namespace {

void usage() {
  std::fprintf(stderr,
               "usage: velmo_baker --source DIR --out DIR [--soundfont FILE] [--emmentaler FILE] [--jobs N] "
               "[--force]\n");
}

// Reads from left to right, so a repeated option keeps its last value and an option not given
// leaves the caller's setting in place. An option at the very end without its value fails
// has_value, falls through to the last else and is refused like an unknown word.
bool parse_args(int argc, char** argv, bake::BakeOptions& opt) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--force") opt.force = true;
    else if (arg == "--source" && has_value) opt.source_dir = argv[++i];
    else if (arg == "--out" && has_value) opt.out_dir = argv[++i];
    else if (arg == "--soundfont" && has_value) opt.soundfont = argv[++i];
    else if (arg == "--emmentaler" && has_value) opt.emmentaler = argv[++i];
    else if (arg == "--jobs" && has_value) opt.jobs = std::atoi(argv[++i]);
    else return false;
  }
  return !opt.source_dir.empty() && !opt.out_dir.empty();
}

}  // namespace

int main(int argc, char** argv) {
  bake::BakeOptions options;
  // Both defaults go in before the arguments are read, so --soundfont and --emmentaler can
  // override them.
  options.soundfont = bake::configured_soundfont();
  options.emmentaler = bake::configured_emmentaler();
  if (!parse_args(argc, argv, options)) {
    usage();
    return 2;
  }
  // The steady clock is not moved by changes to the system time, so the difference is true elapsed
  // time.
  const auto start = std::chrono::steady_clock::now();
  const bake::BakeReport report = bake::bake_all(options);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (const auto& w : report.warnings) std::fprintf(stderr, "warning: %s\n", w.c_str());
  for (const auto& e : report.errors) std::fprintf(stderr, "error: %s\n", e.c_str());
  std::printf("velmo_baker: %d baked, %d unchanged, %d removed in %.2f s\n", report.baked, report.reused,
              report.removed, seconds);
  // Status 1 marks a bake whose report is not ok, apart from status 2 for bad arguments.
  return report.ok() ? 0 : 1;
}
