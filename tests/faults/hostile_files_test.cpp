// Save files a player's machine may hold: the game starts, plays a level to its end, and what the player
// had is still there, in the file or in the copy beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <SDL.h>
#include <SDL_image.h>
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
  const char* root_owned = nullptr;  // a file in dir that stays root's while everything else is the player's
  std::function<void(const fs::path& dir)> also = nullptr;  // what else must hold afterwards
};

void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

void write_file(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// The player's keys without the level-end record, grown in the game's own form to `bytes_short` under the
// read limit: the level end's two new keys take it past.
std::string near_the_limit(std::size_t bytes_short) {
  std::string s = replace_all(replace_all(kSave, "nivel=3\n", ""), "marcador=37\n", "") + "[pad]\npad=\"\"\n";
  s.insert(s.size() - 2, rt::FileStore::kMaxFileBytes - bytes_short - s.size(), 'x');
  return s;
}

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
    // Links lead nowhere the player does not own: not to another user's file, not to a file that is not there.
    {"link_to_another_users_file",
     [](const fs::path& d) {
       fs::create_directory(d / "theirs");
       write_file(d / "theirs" / "save.ini", kSave);
       fs::create_symlink("theirs/save.ini", d / "estadisticas.ini");
     },
     Outcome::LeftAsItWas, "a file of another user", "theirs/save.ini"},
    {"dangling_link", [](const fs::path& d) { fs::create_symlink("nowhere.ini", d / "estadisticas.ini"); },
     Outcome::LeftAsItWas, "which is not there", nullptr,
     [](const fs::path& d) { EXPECT_FALSE(fs::exists(d / "nowhere.ini")); }},
    {"dangling_link_at_the_copy",
     [](const fs::path& d) {
       write_file(d / "estadisticas.ini", "; by hand\n" + kSave);
       fs::create_symlink("planted.ini", d / "estadisticas.ini.bak");
     },
     Outcome::CopiedRewritten, "kept it as", nullptr,
     [](const fs::path& d) {
       EXPECT_FALSE(fs::exists(d / "planted.ini")) << "a copy is never made through a link";
       EXPECT_TRUE(fs::is_symlink(d / "estadisticas.ini.bak.2"));
     }},
    // Copies never stop a save: with all nine there, the oldest goes.
    {"every_copy_there",
     [](const fs::path& d) {
       write_file(d / "estadisticas.ini", "; by hand\n" + kSave);
       for (int n = 1; n <= rt::IniFile::kCopies; ++n)
         write_file(d / rt::IniFile::copy_name("estadisticas.ini", n), "copy " + std::to_string(n));
     },
     Outcome::CopiedRewritten, "kept it as", nullptr,
     [](const fs::path& d) {
       for (int n = 2; n <= rt::IniFile::kCopies; ++n)
         EXPECT_EQ(slurp(d / rt::IniFile::copy_name("estadisticas.ini", n)), "copy " + std::to_string(n - 1));
       EXPECT_FALSE(fs::exists(d / "estadisticas.ini.bak.10"));
     }},
    // A save that would take the file past the read limit is refused, so the next start still reads it.
    {"just_under_the_size_limit", [](const fs::path& d) { write_file(d / "estadisticas.ini", near_the_limit(10)); },
     Outcome::LeftAsItWas, "it would be larger than 16 MiB", nullptr,
     [](const fs::path& d) {
       faults::Run next = faults::run_velmo(d.string(), "tap objCargar\nget Nombre\nget scoretotal\nquit\n", {kNobody});
       ASSERT_EQ(next.lines().size(), 4u) << next.out << next.err;
       EXPECT_EQ(next.lines()[1], R"({"Nombre": ["A", "n", "a", "", "", "", "", "", "", ""]})");
       EXPECT_EQ(next.lines()[2], R"({"scoretotal": 120})");
     }},
};

class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "velmo-hostile-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    // A child running as another user must reach the folder.
    ::chmod(dir.c_str(), 0777);
  }
  void TearDown() override {
    ::chmod(dir.c_str(), 0777);
    fs::remove_all(dir);
  }
  // Every file below the folder with its bytes (a link as what it says), to tell that nothing changed.
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      if (e.is_symlink()) files[e.path().string()] = "-> " + fs::read_symlink(e.path()).string();
      else if (e.is_regular_file()) files[e.path().string()] = slurp(e.path());
      else files[e.path().string()] = "(folder)";
    }
    return files;
  }
  fs::path dir;
};

class HostileSaveFile : public DataFolder, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileSaveFile, TheLevelEndsAndThePlayerIsKept) {
  const Hostile& h = GetParam();
  if (h.root_owned && ::geteuid() != 0) GTEST_SKIP() << "only root can leave a file to another user";
  const fs::path save = dir / "estadisticas.ini";
  h.make(dir);
  const bool was_link = fs::is_symlink(save);
  const fs::path real = was_link ? dir / fs::read_symlink(save) : save;
  const auto type_before = fs::status(real).type();
  const std::string before = type_before == fs::file_type::regular ? slurp(real) : "";
  if (::geteuid() == 0) {
    for (const auto& e : fs::recursive_directory_iterator(dir)) ::lchown(e.path().c_str(), kNobody, kNobody);
    if (h.root_owned) ::lchown((dir / h.root_owned).c_str(), 0, 0);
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
      if (has_copy) {
        EXPECT_EQ(slurp(dir / "estadisticas.ini.bak"), before);
      }
      break;
    case Outcome::CopiedNoise:
      EXPECT_EQ(slurp(dir / "estadisticas.ini.bak"), before);
      EXPECT_TRUE(holds_the_level_end(slurp(real)));
      break;
    case Outcome::LeftAsItWas:
      EXPECT_EQ(fs::status(real).type(), type_before);
      if (type_before == fs::file_type::regular) {
        EXPECT_TRUE(slurp(real) == before) << "the file changed";
      }
      EXPECT_FALSE(has_copy);
      break;
  }
  EXPECT_EQ(fs::is_symlink(save), was_link);
  for (const auto& e : fs::recursive_directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();

  const std::string says = h.stderr_says;
  if (says.empty()) {
    EXPECT_EQ(run.err.find("estadisticas.ini"), std::string::npos) << run.err;
  } else {
    EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(save.string()), std::string::npos) << run.err;
  }
  if (h.also) h.also(dir);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileSaveFile, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<Hostile>& i) { return std::string(i.param.name); });

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// The other files of the data folder, and the folder itself.

namespace {

const char* const kPauseScript = "goto Level1\nframes 30\npress objPausa\nframes 3\n";

// A picture of the room in one colour, as an earlier pause could have left.
std::string one_colour_png(const fs::path& where, Uint32 rgb) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 24, SDL_PIXELFORMAT_RGB24);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb)));
  IMG_SavePNG(s, where.c_str());
  SDL_FreeSurface(s);
  return slurp(where);
}

Uint32 pixel(const fs::path& png, int x, int y) {
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return 0xFFFFFFFF;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(loaded);
  const Uint32 v = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFF;
  SDL_FreeSurface(s);
  return v;
}

// A small file whose header claims a picture of 20000x20000.
std::string huge_header_png() {
  std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x02\0\0\0", 29);
  return s + std::string(4096, '\0');
}

int lines_with(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

// "pausa.png" is written as the save is: through a temporary file of its own, never a fixed name where a
// link could wait; a link planted at the name itself is replaced, and what it led to stays.
TEST_F(DataFolder, ThePausePictureIsNeverWrittenThroughALink) {
  fs::create_directory(dir / "elsewhere");
  write_file(dir / "elsewhere" / "theirs", "theirs");
  fs::create_symlink(dir / "elsewhere" / "theirs", dir / "pausa.png");
  fs::create_symlink(dir / "elsewhere" / "theirs", dir / ".pausa.png.tmp");
  faults::Run run = faults::run_velmo(dir.string(), std::string(kPauseScript) + "quit\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(slurp(dir / "elsewhere" / "theirs"), "theirs");
  EXPECT_FALSE(fs::is_symlink(dir / "pausa.png"));
  EXPECT_EQ(slurp(dir / "pausa.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_NE(pixel(dir / "pausa.png", 5, 5), 0xFFFFFFFFu) << "it decodes";
  EXPECT_TRUE(run.err.empty()) << run.err;
}

// A capture that cannot be written keeps the old picture byte for byte, says so in one line, and the pause
// shows no picture: neither a stale one nor a hostile one, which is not even decoded.
TEST_F(DataFolder, AFailedCaptureKeepsTheOldPictureAndShowsNone) {
  if (::geteuid() != 0) GTEST_SKIP() << "a folder the game cannot write needs another user";
  const fs::path shots = dir / "shots";
  fs::create_directory(shots);
  ::chmod(shots.c_str(), 0777);
  struct Old {
    const char* what;
    std::function<std::string(const fs::path&)> make;
  };
  const Old olds[] = {
      {"stale", [](const fs::path& p) { return one_colour_png(p, 0xFF00FF); }},
      {"hostile", [](const fs::path& p) {
         write_file(p, huge_header_png());
         return huge_header_png();
       }},
  };
  for (const Old& old : olds) {
    SCOPED_TRACE(old.what);
    const fs::path data = dir / old.what;
    fs::create_directory(data);
    const std::string before = old.make(data / "pausa.png");
    ::chmod(data.c_str(), 0555);  // the player's folder, read-only: the game cannot write there
    const fs::path shot = shots / (std::string(old.what) + ".png");
    faults::Run run = faults::run_velmo(data.string(),
                                        std::string(kPauseScript) + "frames 60\nscreenshot " + shot.string() + "\nquit\n",
                                        {kNobody});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(slurp(data / "pausa.png"), before);
    EXPECT_EQ(lines_with(run.err, "\n"), 1) << run.err;
    EXPECT_EQ(lines_with(run.err, "cannot write " + (data / "pausa.png").string()), 1) << run.err;
    EXPECT_EQ(run.err.find("libpng"), std::string::npos) << "nothing was decoded: " << run.err;
    EXPECT_NE(pixel(shot, 5, 5), 0xFF00FFu) << "no stale picture under PAUSA";
    ::chmod(data.c_str(), 0777);
  }
}

// `screenshot FILE` answers an error when the file could not be written whole, and leaves no part of it.
TEST_F(DataFolder, AScreenshotThatCannotBeWrittenWholeAnswersAnError) {
  const fs::path shot = dir / "shot.png";
  faults::Run run = faults::run_velmo(dir.string(), "frames 2\nscreenshot " + shot.string() + "\nquit\n", {0, 4096});
  ASSERT_EQ(run.lines().size(), 3u) << run.out;
  EXPECT_EQ(nlohmann::json::parse(run.lines()[1]).value("error", ""), "cannot write " + shot.string()) << run.out;
  EXPECT_FALSE(fs::exists(shot));
  for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos);
}

// Hand edits never end the saves: each keeps its copy, the newest first, and the oldest goes.
TEST_F(DataFolder, ElevenHandEditsInARowAreEachSavedAndCopied) {
  const char* script = "goto Avatar\nframes 1\nset cara 4\ntap objGuardar_avatar\nframes 1\nquit\n";
  for (int edit = 1; edit <= 11; ++edit) {
    write_file(dir / "estadisticas.ini", "; edit " + std::to_string(edit) + "\n" + kSave);
    faults::Run run = faults::run_velmo(dir.string(), script);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(rt::IniDocument::parse(slurp(dir / "estadisticas.ini")).read_real("dato2", "cara", 0), 4) << edit;
    EXPECT_EQ(slurp(dir / "estadisticas.ini.bak"), "; edit " + std::to_string(edit) + "\n" + kSave);
  }
  EXPECT_EQ(slurp(dir / "estadisticas.ini.bak.9"), "; edit 3\n" + kSave);
  EXPECT_FALSE(fs::exists(dir / "estadisticas.ini.bak.10"));
}

// A name slot holds a letter: a long one from the file or from a command is cut to a few bytes, at a whole
// UTF-8 character, and every later frame stays cheap.
TEST_F(DataFolder, NameSlotsAreBoundedAtAWholeCharacter) {
  std::string euros;
  for (int i = 0; i < 20000; ++i) euros += "\xE2\x82\xAC";
  write_file(dir / "estadisticas.ini", "[dato1]\nnombre0=\"" + euros + "\"\nnombre1=\"Ana\"\nnombre2=\"\xC3\xB1\"\n");
  const std::string long_x(20000, 'x');
  faults::Run run = faults::run_velmo(dir.string(), "tap objCargar\nframes 60\nget Nombre\nset Nombre [\"" + long_x +
                                                        "\", \"\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\"]\nquit\n");
  ASSERT_EQ(run.lines().size(), 5u) << run.out;
  const auto loaded = nlohmann::json::parse(run.lines()[2])["Nombre"];
  EXPECT_EQ(loaded[0], "\xE2\x82\xAC\xE2\x82\xAC") << "8 bytes end inside the third euro sign";
  EXPECT_EQ(loaded[1], "Ana");
  EXPECT_EQ(loaded[2], "\xC3\xB1");
  const auto set = nlohmann::json::parse(run.lines()[3])["Nombre"];
  EXPECT_EQ(set[0], "xxxxxxxx");
  EXPECT_EQ(set[1], "\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1");
}

// A total past the largest number is written as the largest number, which "CARGAR" reads back.
TEST_F(DataFolder, OnlyFiniteNumbersAreWritten) {
  faults::Run run = faults::run_velmo(dir.string(), "set scoretotal 1.7976931348623157e308\ngoto Level1\nframes 2\n"
                                                    "set marcador 1e308\nset contador 41\nframes 3\nroom\nquit\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  ASSERT_EQ(nlohmann::json::parse(run.lines()[6])["room"], "roomResultado") << run.out;
  const std::string text = slurp(dir / "estadisticas.ini");
  EXPECT_EQ(text.find("inf"), std::string::npos) << text;
  faults::Run next = faults::run_velmo(dir.string(), "tap objCargar\nget scoretotal\nquit\n");
  ASSERT_EQ(next.lines().size(), 3u) << next.out;
  EXPECT_EQ(next.lines()[1], R"({"scoretotal": 1.7976931348623157e+308})");
}

// "NUEVO" over a returning player's file: before the new player's first write, that file is kept whole.
TEST_F(DataFolder, ANewPlayerKeepsTheLastOnesFileWhole) {
  write_file(dir / "estadisticas.ini", kSave);
  const char* script = "tap objBoton\nframes 2\ntap objGuardar_avatar\nframes 2\ntap objBotonRegistro\nframes 2\n"
                       "room\nquit\n";
  faults::Run run = faults::run_velmo(dir.string(), script);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.lines()[6])["room"], "Seleccion") << run.out;
  EXPECT_EQ(slurp(dir / "estadisticas.ini.bak"), kSave);
  EXPECT_FALSE(fs::exists(dir / "estadisticas.ini.bak.2")) << "one copy, before the first write only";
  rt::IniDocument now = rt::IniDocument::parse(slurp(dir / "estadisticas.ini"));
  EXPECT_EQ(now.read_string("dato1", "nombre0", "?"), "");
  EXPECT_EQ(now.read_real("dato2", "cara", 0), 1);
  EXPECT_EQ(now.read_real("dato3", "sol2", 0), 40) << "registration leaves the level scores";
  EXPECT_EQ(lines_with(run.err, "held the save of the player before"), 1) << run.err;

  // On a fresh folder there is nothing to keep.
  fs::remove_all(dir / "fresh");
  faults::Run fresh = faults::run_velmo((dir / "fresh").string(), script);
  ASSERT_EQ(fresh.exit_code, 0) << fresh.err;
  EXPECT_FALSE(fs::exists(dir / "fresh" / "estadisticas.ini.bak"));
}

// One game a data folder: a second says so and leaves at once, touching nothing; a crash frees the folder.
TEST_F(DataFolder, ASecondGameOnTheFolderLeavesItAsItWas) {
  write_file(dir / "estadisticas.ini", "; by hand\n" + kSave);
  faults::RunningGame first(dir.string());
  ASSERT_NE(first.ask("room").find("\"room\": \"Menu\""), std::string::npos);
  const auto before = snapshot();
  for (const char* script : {"goto Level7\nframes 2700\nquit\n", ""}) {
    faults::Run second = faults::run_velmo(dir.string(), script);
    EXPECT_EQ(second.exit_code, 1);
    EXPECT_TRUE(second.out.empty()) << second.out;
    EXPECT_EQ(second.err, "velmo: another game is using " + dir.string() + "\n");
    EXPECT_EQ(snapshot(), before) << "every file as it was";
  }
  // The first plays on and saves as before.
  EXPECT_NE(first.ask("goto Avatar").find("\"ok\": true"), std::string::npos);
  first.ask("frames 1");
  EXPECT_NE(first.ask("tap objGuardar_avatar").find("\"ok\": true"), std::string::npos);
  EXPECT_TRUE(rt::IniDocument::parse(slurp(dir / "estadisticas.ini")).has("dato2", "cara"));
  first.crash();
  faults::Run after = faults::run_velmo(dir.string(), "room\nquit\n");
  EXPECT_EQ(after.exit_code, 0) << "a crashed game leaves no lock: " << after.err;
}
