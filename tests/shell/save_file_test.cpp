// "estadisticas.ini" from a new player's first level to "CARGAR" in a later run, the load with no file,
// a part of a file or a damaged one, and saves that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/storage.h"
#include "shell/save_file.h"
#include "shell/state.h"
#include "shell/series.h"
#include "shell/tracks.h"
#include "tests/levels/level_play.h"
#include "tests/profile/profile_play.h"
#include "tests/worlds/world_play.h"

namespace {

const std::string kFile = velmo::save::kFile;

// The file as written: sections in order, each with its keys and their text in order.
using Keys = std::vector<std::pair<std::string, std::string>>;
using Sections = std::vector<std::pair<std::string, Keys>>;

Sections sections_of(const std::string& text) {
  Sections out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line.front() == '[') {
      out.push_back({line.substr(1, line.size() - 2), {}});
      continue;
    }
    const std::size_t eq = line.find('=');
    if (out.empty() || eq == std::string::npos) continue;
    out.back().second.push_back({line.substr(0, eq), line.substr(eq + 1)});
  }
  return out;
}

std::vector<std::string> names_of(const Keys& keys) {
  std::vector<std::string> v;
  for (const auto& k : keys) v.push_back(k.first);
  return v;
}

std::vector<std::string> numbered(const std::string& prefix, int from, int to) {
  std::vector<std::string> v;
  for (int n = from; n <= to; ++n) v.push_back(prefix + std::to_string(n));
  return v;
}

// A new player from the title screen: "NUEVO", the seven parts, "LISTO", the name, "LISTO".
void new_player(test::GameFixture& f, const std::vector<std::pair<const char*, int>>& parts,
                const std::vector<std::string>& name) {
  f.frames(12);
  f.tap("objBoton");  // "NUEVO"
  ASSERT_EQ(f.game.room_name(), "Avatar");
  f.frames(12);
  for (const auto& [row, choice] : parts) profile_test::choose(f, row, choice);
  f.tap("objGuardar_avatar");
  ASSERT_EQ(f.game.room_name(), "Registro");
  f.frames(12);
  profile_test::type(f, name);
  f.tap("objBotonRegistro");
  ASSERT_EQ(f.game.room_name(), "Seleccion");
}

// From the mode choice through page 1 of the treble world into level 1.
void enter_treble_level_1(test::GameFixture& f) {
  f.frames(12);
  f.tap("objCargarSol");
  ASSERT_EQ(f.game.room_name(), "MundosSol");
  f.frames(12);
  f.tap("objMundos", worlds_test::index_of(f, 1));
  ASSERT_EQ(f.game.room_name(), "Level1");
}

// "CARGAR" on the title screen of a fresh run over the given files.
void press_cargar(test::GameFixture& f) {
  f.frames(12);
  f.game.mixer().clear_log();
  f.tap("objCargar");
}

TEST(SaveFile, NewPlayerFirstLevelThenCargarInANewRun) {
  rt::MemoryStore kept;
  {
    test::GameFixture f;
    ASSERT_NO_FATAL_FAILURE(new_player(f,
                                       {{"objCaras", 3}, {"objOjos", 2}, {"objOrejas", 5}, {"objBoca", 4},
                                        {"objPelo", 2}, {"objAccesorio", 5}},
                                       {"L", "u", "i", "s"}));
    ASSERT_NO_FATAL_FAILURE(enter_treble_level_1(f));
    levels_test::vary_notes(f);
    levels_test::play_level(f, velmo::Series::Treble, [](int k) { return k >= 3; });  // 37 of 40
    ASSERT_EQ(f.game.room_name(), "roomResultado");
    f.tap("objLevelSol");  // "Niveles"
    ASSERT_EQ(f.game.room_name(), "MundosSol");
    kept.files = f.store.files;
  }

  const Sections file = sections_of(kept.files[kFile]);
  ASSERT_EQ(file.size(), 3u);
  EXPECT_EQ(file[0].first, "dato2");
  EXPECT_EQ(names_of(file[0].second),
            (std::vector<std::string>{"cara", "ojos", "orejas", "boca", "nariz", "pelo", "acc"}));
  const char* parts[] = {"3", "2", "5", "4", "1", "2", "5"};  // the nose left at its first choice
  for (int i = 0; i < 7; ++i) EXPECT_EQ(file[0].second[i].second, parts[i]) << file[0].second[i].first;
  EXPECT_EQ(file[1].first, "dato1");
  std::vector<std::string> player = numbered("nombre", 0, 9);
  player.insert(player.end(), {"nivel", "Score", "marcador"});
  EXPECT_EQ(names_of(file[1].second), player);
  EXPECT_EQ(file[1].second[10].second, "1");
  EXPECT_EQ(file[1].second[11].second, "37");
  EXPECT_EQ(file[1].second[12].second, "37");
  EXPECT_EQ(file[2].first, "dato3");
  EXPECT_EQ(names_of(file[2].second), numbered("sol", 1, 113));  // no "rit" keys
  EXPECT_EQ(file[2].second[0].second, "37");
  for (int n = 2; n <= 113; ++n) EXPECT_EQ(file[2].second[n - 1].second, "0") << n;

  test::GameFixture g;
  g.store.files = kept.files;
  g.state().Fa[3] = 8;  // the other series stay as memory holds them
  press_cargar(g);
  EXPECT_EQ(g.game.room_name(), "Seleccion");
  EXPECT_EQ(g.state().Nombre, (std::array<std::string, 10>{"L", "u", "i", "s", "", "", "", "", "", ""}));
  EXPECT_EQ(g.state().cara, 3);
  EXPECT_EQ(g.state().orejas, 5);
  EXPECT_EQ(g.state().accesorio, 5);
  EXPECT_EQ(g.state().scoretotal, 37);
  EXPECT_EQ(g.state().sol[1], 37);
  EXPECT_EQ(g.state().Fa[3], 8);
  EXPECT_EQ(g.state().nivel, 1);  // current levels are never restored
}

// One reading of the file serves the whole load, file or not; and a load alone writes nothing.
TEST(SaveFile, CargarReadsTheFileOnce) {
  for (bool there : {true, false}) {
    test::GameFixture f;
    if (there) f.store.files[kFile] = "[dato1]\nnombre0=\"A\"\nScore=5\n[dato3]\nsol1=37\n[dato4]\nfa2=8\n";
    press_cargar(f);
    EXPECT_EQ(f.game.room_name(), "Seleccion");
    EXPECT_EQ(std::count(f.store.loaded.begin(), f.store.loaded.end(), kFile), 1) << there;
    EXPECT_EQ(f.state().sol[1], there ? 37 : 0);
    EXPECT_EQ(f.state().Fa[2], there ? 8 : 0);
    EXPECT_EQ(f.state().scoretotal, there ? 5 : 0);
    EXPECT_EQ(f.store.files.count(kFile), there ? 1u : 0u);
  }
}

struct LoadCase {
  const char* what;
  bool file;
  std::string text;
  std::array<std::string, 10> name;  // expected after the load
  std::array<double, 7> parts;       // cara ojos orejas boca nariz pelo accesorio
  double scoretotal;
  double sol5, Fa12, do1, rit2;
};

// Memory before each load holds a name "QRST", part choices 2, a total of 5 and scores 1.
TEST(SaveFile, CargarTakesWhatTheFileHoldsAndKeepsMemoryForTheRest) {
  const LoadCase cases[] = {
      {"no file", false, "", {"Q", "R", "S", "T"}, {2, 2, 2, 2, 2, 2, 2}, 5, 1, 1, 1, 1},
      {"only the avatar", true, "[dato2]\ncara=3\nojos=4\norejas=5\nboca=1\nnariz=2\npelo=3\nacc=4\n",
       {"Q", "R", "S", "T"}, {3, 4, 5, 1, 2, 3, 4}, 5, 1, 1, 1, 1},
      {"a stored empty slot", true, "[dato1]\nnombre0=\"\"\nnombre1=\"B\"\nScore=0\n",
       {"", "B", "S", "T"}, {2, 2, 2, 2, 2, 2, 2}, 0, 1, 1, 1, 1},
      {"only scores", true, "[dato3]\nsol5=12\nrit2=7\n[dato4]\nfa12=40\n[dato5]\ndo1=3\n",
       {"Q", "R", "S", "T"}, {2, 2, 2, 2, 2, 2, 2}, 5, 12, 40, 3, 7},
      {"a damaged file", true,
       "\x01\xff garbage\n[dato1\nnombre0=\"Z\"\n[dato1]\nnombre1=\"toolong\"\nnombre2=\"\xc3\xa9\"\n"
       "nombre3=\"K\"\nScore=abc\n= 4\n[dato2]\ncara=9\nojos=2.5\norejas=4\nboca=-1\n[dato3]\nsol5=12\n"
       "rit2=\"7\"\n[dato4]\nFa12=30\nfa12=7\n[dato5]\ndo1=1e999\n",
       // Names and parts are taken as stored; an odd part leaves the avatar's placeholder up.
       {"Q", "toolong", "\xc3\xa9", "K"}, {9, 2.5, 4, -1, 2, 2, 2}, 5, 12, 7, 1, 7},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::GameFixture f;
    if (c.file) f.store.files[kFile] = c.text;
    velmo::SharedState& s = f.state();
    s.Nombre = {"Q", "R", "S", "T"};
    s.cara = s.ojos = s.orejas = s.boca = s.nariz = s.pelo = s.accesorio = 2;
    s.scoretotal = 5;
    s.sol[5] = s.Fa[12] = s.do_[1] = s.rit[2] = 1;
    s.nivel = 7, s.nivelF = 8, s.nivelC = 9, s.nivelR = 4, s.contador = 3, s.marcador = 2, s.ganar = 0;
    s.control = 4, s.clavesol = 1, s.alteracion = 0;
    velmo::start_track(f.game, velmo::kMenuTrack);
    press_cargar(f);

    EXPECT_EQ(f.game.room_name(), "Seleccion");
    EXPECT_EQ(s.Nombre, c.name);
    const std::array<double, 7> parts = {s.cara, s.ojos, s.orejas, s.boca, s.nariz, s.pelo, s.accesorio};
    EXPECT_EQ(parts, c.parts);
    EXPECT_EQ(s.scoretotal, c.scoretotal);
    EXPECT_EQ(s.sol[5], c.sol5);
    EXPECT_EQ(s.Fa[12], c.Fa12);
    EXPECT_EQ(s.do_[1], c.do1);
    EXPECT_EQ(s.rit[2], c.rit2);
    EXPECT_EQ(s.sol[6], 0);
    // The load changes nothing else, and the menu track plays on.
    EXPECT_EQ(s.nivel, 7);
    EXPECT_EQ(s.nivelF, 8);
    EXPECT_EQ(s.nivelC, 9);
    EXPECT_EQ(s.nivelR, 4);
    EXPECT_EQ(s.contador, 3);
    EXPECT_EQ(s.marcador, 2);
    EXPECT_EQ(s.ganar, 0);
    EXPECT_EQ(s.control, 4);
    EXPECT_EQ(s.clavesol, 1);
    EXPECT_EQ(s.alteracion, 0);
    EXPECT_EQ(levels_test::starts(f, velmo::kClick), 1);
    EXPECT_TRUE(f.game.mixer().is_playing(velmo::kMenuTrack));
    // Reading never writes.
    EXPECT_EQ(f.store.files.count(kFile), c.file ? 1u : 0u);
    if (c.file) {
      EXPECT_EQ(f.store.files[kFile], c.text);
    }
  }
}

TEST(SaveFile, EveryNumberedKeyLoadsIntoTheGlobalOfItsNumber) {
  test::GameFixture f;
  std::string text = "[dato3]\n";
  for (int n = 1; n <= 113; ++n) text += "sol" + std::to_string(n) + "=" + std::to_string(1000 + n) + "\n";
  for (int n = 1; n <= 11; ++n) text += "rit" + std::to_string(n) + "=" + std::to_string(4000 + n) + "\n";
  text += "[dato4]\n";
  for (int n = 1; n <= 113; ++n) text += "fa" + std::to_string(n) + "=" + std::to_string(2000 + n) + "\n";
  text += "[dato5]\n";
  for (int n = 1; n <= 113; ++n) text += "do" + std::to_string(n) + "=" + std::to_string(3000 + n) + "\n";
  f.store.files[kFile] = text;
  press_cargar(f);
  for (int n = 1; n <= 113; ++n) {
    EXPECT_EQ(f.state().sol[n], 1000 + n) << n;
    EXPECT_EQ(f.state().Fa[n], 2000 + n) << n;  // "fa12" into Fa12
    EXPECT_EQ(f.state().do_[n], 3000 + n) << n;
  }
  for (int n = 1; n <= 11; ++n) EXPECT_EQ(f.state().rit[n], 4000 + n) << n;
}

TEST(SaveFile, SeriesSavedThenLoadedComeBackTheSame) {
  test::GameFixture saver;
  velmo::SharedState& saved = saver.state();
  for (int n = 1; n <= 113; ++n) saved.sol[n] = n, saved.Fa[n] = 2 * n, saved.do_[n] = 3 * n;
  for (int n = 1; n <= 11; ++n) saved.rit[n] = 100 + n;
  for (const velmo::SeriesRow& s : velmo::all_series()) velmo::save::save_series(saver.game, s.series);

  test::GameFixture f;
  f.store.files = saver.store.files;
  press_cargar(f);
  EXPECT_EQ(f.state().sol, saved.sol);
  EXPECT_EQ(f.state().Fa, saved.Fa);
  EXPECT_EQ(f.state().do_, saved.do_);
  EXPECT_EQ(f.state().rit, saved.rit);
}

TEST(SaveFile, TrebleAndRhythmShareTheirSectionWithoutTouchingEachOther) {
  const struct {
    const char* room;
    const char* button;
    const char* kept;     // keys of the other series, as the file held them
    const char* written;  // keys of the series saved, from memory
  } cases[] = {{"roomResultadoRitmica", "objLevelRit", "sol", "rit"}, {"roomResultado", "objLevelSol", "rit", "sol"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    test::GameFixture f;
    f.store.files[kFile] = "[dato3]\nsol1=5\nsol113=5\nrit1=6\nrit11=6\n";
    f.game.goto_room(c.room);
    f.frames(2);
    f.tap(c.button);
    rt::IniDocument doc = rt::IniDocument::parse(f.store.files[kFile]);
    EXPECT_EQ(doc.read_real("dato3", c.kept + std::string("1"), -1), std::string(c.kept) == "sol" ? 5 : 6);
    EXPECT_EQ(doc.read_real("dato3", c.written + std::string("1"), -1), 0);
  }
}

TEST(SaveFile, ASaveThatCannotBeWrittenLeavesTheGameAndTheOldFile) {
  test::GameFixture f;
  const std::string old = "[dato3]\nsol4=20\n";
  f.store.files[kFile] = old;
  f.store.fail_writes = true;
  f.state().nivel = 4, f.state().contador = 41, f.state().marcador = 38;
  // The store reports each failed save in one line (standard error on a disk).
  f.game.goto_room("roomResultado");
  f.frames(2);
  const std::vector<std::string> at_start = f.store.reports;
  f.tap("objBotonVolverMenuSol");
  const std::vector<std::string> at_press(f.store.reports.begin() + at_start.size(), f.store.reports.end());

  EXPECT_EQ(f.game.room_name(), "Seleccion");
  EXPECT_EQ(f.state().sol[4], 38);  // kept in memory for the next save
  EXPECT_EQ(f.store.files[kFile], old);
  for (const std::vector<std::string>& lines : {at_start, at_press}) {
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(kFile), std::string::npos) << lines[0];
  }

  f.store.fail_writes = false;  // the next save of the series writes every key again
  f.state().contador = 41, f.state().marcador = 38;
  f.game.goto_room("roomResultado");
  f.frames(2);
  f.tap("objLevelSol");
  EXPECT_EQ(rt::IniDocument::parse(f.store.files[kFile]).read_real("dato3", "sol4", -1), 38);
}

TEST(SaveFile, ALevelEndThatCannotBeWrittenStillReachesItsResults) {
  test::GameFixture f("Level1");
  f.store.fail_writes = true;
  f.frames(5);
  f.state().contador = 40, f.state().marcador = 37;  // the next presentation ends the attempt
  levels_test::run_until(f, [&] { return f.game.room_name() == "roomResultado"; });
  EXPECT_EQ(f.game.room_name(), "roomResultado");
  EXPECT_EQ(f.state().scoretotal, 37);
  EXPECT_EQ(f.state().sol[1], 37);
  EXPECT_EQ(f.store.reports.size(), 2u);  // the level-end record, the series
  EXPECT_EQ(f.store.files.count(kFile), 0u);
}

}  // namespace
