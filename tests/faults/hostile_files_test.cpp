// Save files a player's machine may hold: the game starts, plays a level to its end, and what the player
// had is still there, in the file or in the copy beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "runtime/storage.h"
#include "tests/faults/run_velmo.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// What a returning player has, in the game's own form.
const std::string kSave =
    "[dato2]\ncara=3\nojos=2\n[dato1]\nnombre0=\"A\"\nnombre1=\"n\"\nnombre2=\"a\"\nnivel=3\nScore=120\n"
    "marcador=37\n[dato3]\nsol1=37\nsol2=40\n";

bool holds_the_player(const std::string& text) {
  rt::IniDocument d = rt::IniDocument::parse(text);
  return d.read_string("dato1", "nombre0", "") == "A" && d.read_string("dato1", "nombre2", "") == "a" &&
         d.read_real("dato2", "cara", 0) == 3 && d.read_real("dato3", "sol1", 0) == 37 &&
         d.read_real("dato3", "sol2", 0) == 40;
}

bool holds_the_level_end(const std::string& text) {
  return rt::IniDocument::parse(text).read_real("dato1", "nivel", 0) == 7;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string replace_all(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
  return s;
}

std::string binary_noise() {
  std::mt19937 rng(13);
  std::string s(4096, '\0');
  for (char& c : s) c = char(rng());
  return s;
}

std::string many_keys() {
  std::string s = kSave;
  for (int section = 0; section < 20; ++section) {
    s += "[extra" + std::to_string(section) + "]\n";
    for (int k = 0; k < 10000; ++k) s += "k" + std::to_string(k) + "=" + std::to_string(k) + "\n";
  }
  return s;
}

enum class Outcome {
  Rewritten,         // the file now holds the player and the level end
  CopiedRewritten,   // the same, and the old bytes are kept as estadisticas.ini.bak
  CopiedNoise,       // the old bytes are kept as the copy; the file holds the level end
  LeftAsItWas,       // nothing at the name was touched; stderr says why
};

struct Hostile {
  const char* name;
  std::function<void(const fs::path& dir)> make;  // puts the hostile thing at dir/estadisticas.ini
  Outcome outcome;
  const char* stderr_says;  // a part of the one line the game prints, or "" for none
};

void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

void write_file(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

const Hostile kHostile[] = {
    {"own_form", [](const fs::path& d) { write_file(d / "estadisticas.ini", kSave); }, Outcome::Rewritten, ""},
    {"byte_order_mark", [](const fs::path& d) { write_file(d / "estadisticas.ini", "\xEF\xBB\xBF" + kSave); },
     Outcome::CopiedRewritten, "kept it as"},
    {"crlf", [](const fs::path& d) { write_file(d / "estadisticas.ini", replace_all(kSave, "\n", "\r\n")); },
     Outcome::CopiedRewritten, "kept it as"},
    {"comments",
     [](const fs::path& d) {
       write_file(d / "estadisticas.ini", "; saved by Ana\n# do not edit\n" + replace_all(kSave, "[dato3]\n", "[dato3] ; scores\n"));
     },
     Outcome::CopiedRewritten, "kept it as"},
    {"cut_off_mid_string", [](const fs::path& d) { write_file(d / "estadisticas.ini", kSave + "[dato1]\nnombre9=\"Ju"); },
     Outcome::CopiedRewritten, "kept it as"},
    {"binary", [](const fs::path& d) { write_file(d / "estadisticas.ini", binary_noise()); }, Outcome::CopiedNoise,
     "kept it as"},
    {"unreadable",
     [](const fs::path& d) {
       write_file(d / "estadisticas.ini", kSave);
       ::chmod((d / "estadisticas.ini").c_str(), 0200);
     },
     Outcome::LeftAsItWas, "Permission denied"},
    {"directory", [](const fs::path& d) { fs::create_directory(d / "estadisticas.ini"); }, Outcome::LeftAsItWas,
     "Is a directory"},
    {"link_to_elsewhere",
     [](const fs::path& d) {
       fs::create_directory(d / "elsewhere");
       write_file(d / "elsewhere" / "mine.ini", kSave);
       fs::create_symlink("elsewhere/mine.ini", d / "estadisticas.ini");
     },
     Outcome::Rewritten, ""},
    {"over_the_size_limit",
     [](const fs::path& d) {
       std::string big = kSave;
       big.resize(rt::FileStore::kMaxFileBytes + 1, ';');
       write_file(d / "estadisticas.ini", big);
     },
     Outcome::LeftAsItWas, "larger than 16 MiB"},
    {"many_keys", [](const fs::path& d) { write_file(d / "estadisticas.ini", many_keys()); }, Outcome::Rewritten, ""},
    {"stale_temporary_files",
     [](const fs::path& d) {
       write_file(d / "estadisticas.ini", kSave);
       write_file(d / ".estadisticas.ini.tmp-a1B2c3", "[dato1]\nnom");
       write_file(d / ".estadisticas.ini.tmp-Zz9Yy8", "");
     },
     Outcome::Rewritten, ""},
};

class HostileSaveFile : public ::testing::TestWithParam<Hostile> {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "velmo-hostile-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    // A child running as another user must reach the folder.
    ::chmod(dir.c_str(), 0777);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_P(HostileSaveFile, TheLevelEndsAndThePlayerIsKept) {
  const Hostile& h = GetParam();
  const fs::path save = dir / "estadisticas.ini";
  h.make(dir);
  const fs::path real = fs::is_symlink(save) ? dir / fs::read_symlink(save) : save;
  const auto type_before = fs::status(real).type();
  const std::string before = type_before == fs::file_type::regular ? slurp(real) : "";
  if (::geteuid() == 0) {
    for (const auto& e : fs::recursive_directory_iterator(dir)) ::lchown(e.path().c_str(), kNobody, kNobody);
  }

  // A returning player: "CARGAR", then level 7 (40 notes with one-second windows, left unanswered, about
  // 2,540 frames) and its results screen, which saves the treble scores.
  const char* script = "tap objCargar\nframes 2\ngoto Level7\nframes 2700\nroom\nquit\n";
  faults::Run run = faults::run_velmo(dir.string(), script, {kNobody});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const auto lines = run.lines();
  ASSERT_EQ(lines.size(), 6u) << run.out;
  for (const std::string& line : lines) EXPECT_TRUE(nlohmann::json::parse(line, nullptr, false).is_object()) << line;
  EXPECT_EQ(nlohmann::json::parse(lines[0]).value("ok", false), true) << run.out;
  EXPECT_EQ(nlohmann::json::parse(lines[4])["room"], "roomResultado") << run.out;

  const bool has_copy = fs::exists(dir / "estadisticas.ini.bak");
  switch (h.outcome) {
    case Outcome::Rewritten:
    case Outcome::CopiedRewritten:
      EXPECT_TRUE(holds_the_player(slurp(real))) << slurp(real);
      EXPECT_TRUE(holds_the_level_end(slurp(real))) << slurp(real);
      EXPECT_EQ(has_copy, h.outcome == Outcome::CopiedRewritten);
      if (has_copy) EXPECT_EQ(slurp(dir / "estadisticas.ini.bak"), before);
      break;
    case Outcome::CopiedNoise:
      EXPECT_EQ(slurp(dir / "estadisticas.ini.bak"), before);
      EXPECT_TRUE(holds_the_level_end(slurp(real)));
      break;
    case Outcome::LeftAsItWas:
      EXPECT_EQ(fs::status(real).type(), type_before);
      if (type_before == fs::file_type::regular) EXPECT_TRUE(slurp(real) == before) << "the file changed";
      EXPECT_FALSE(has_copy);
      break;
  }
  EXPECT_TRUE(fs::is_symlink(save) == (std::string(h.name) == "link_to_elsewhere"));
  for (const auto& e : fs::recursive_directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();

  const std::string says = h.stderr_says;
  if (says.empty()) {
    EXPECT_EQ(run.err.find("estadisticas.ini"), std::string::npos) << run.err;
  } else {
    EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(save.string()), std::string::npos) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileSaveFile, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<Hostile>& i) { return std::string(i.param.name); });

}  // namespace
