#pragma once
// Turns the asset sources (art/*/, sound/*/, fonts.txt) into PNG strips, Ogg Vorbis files and manifest.txt.
#include <filesystem>
#include <string>
#include <vector>

namespace bake {

struct BakeOptions {
  std::filesystem::path source_dir;  // the assets/ folder
  std::filesystem::path out_dir;     // gets manifest.txt, art/, sound/
  std::filesystem::path soundfont;
  std::filesystem::path emmentaler;
  int jobs = 0;        // worker threads; 0 = one per core
  bool force = false;  // ignore what was baked before
};

struct BakeReport {
  int baked = 0;    // items made this run
  int reused = 0;   // items whose sources had not changed
  int removed = 0;  // outputs whose source is gone
  std::vector<std::string> errors;    // "file:line: message"; no manifest is written when there are any
  std::vector<std::string> warnings;

  bool ok() const { return errors.empty(); }
};

BakeReport bake_all(const BakeOptions& options);

// The soundfont and the Emmentaler font found when the build was configured.
std::filesystem::path configured_soundfont();
std::filesystem::path configured_emmentaler();

}  // namespace bake
