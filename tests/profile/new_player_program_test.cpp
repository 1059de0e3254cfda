// The new-player path on the built program, through --control, into a real data folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/storage.h"

namespace {

namespace fs = std::filesystem;

// Runs the program headless on `script` (one command a line) and answers what it printed.
std::string run(const fs::path& data, const std::string& script) {
  const fs::path input = data / "script.txt";
  std::ofstream(input) << script;
  const std::string command = std::string(VELMO_BINARY) + " --headless --control --data-dir '" + data.string() +
                              "' < '" + input.string() + "' 2>&1";
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  return out;
}

TEST(NewPlayerProgram, NuevoAvatarNameListoWritesBothAndCargarBringsThemBackAfterARestart) {
  std::string pattern = (fs::temp_directory_path() / "velmo-new-player-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path data = pattern;
  // The first face tile the room makes is choice 2; in the other rows tile k is choice k + 1. Keys 12 and 13
  // are "A" and "B", key 11 the blank key.
  const std::string out = run(data,
                              "tap objBoton\nframes 12\n"
                              "tap objCaras 0\ntap objOjos 2\ntap objAccesorio 4\ntap objGuardar_avatar\nframes 12\n"
                              "tap objLetra 12\ntap objLetra 11\ntap objLetra 13\ntap objBotonRegistro\n"
                              "room\nget Nombre\nquit\n");
  EXPECT_NE(out.find(R"("room": "Seleccion")"), std::string::npos) << out;
  EXPECT_NE(out.find(R"({"Nombre": ["A", "", "B", "", "", "", "", "", "", ""]})"), std::string::npos) << out;

  std::ifstream in(data / "estadisticas.ini");
  std::stringstream text;
  text << in.rdbuf();
  const rt::IniDocument d = rt::IniDocument::parse(text.str());
  const std::pair<const char*, double> avatar[] = {{"cara", 2}, {"ojos", 3}, {"orejas", 1}, {"boca", 1},
                                                   {"nariz", 1}, {"pelo", 1},  {"acc", 5}};
  for (auto [key, value] : avatar) EXPECT_EQ(d.read_real("dato2", key, -1), value) << key;
  const char* name[] = {"A", "", "B", "", "", "", "", "", "", ""};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(d.read_string("dato1", "nombre" + std::to_string(k), "missing"), name[k]);
  EXPECT_EQ(d.read_real("dato1", "nivel", -1), 1);
  EXPECT_EQ(d.read_real("dato1", "Score", -1), 0);

  const std::string again = run(data, "frames 12\ntap objCargar\nget Nombre\nget cara\nget ojos\nget accesorio\nquit\n");
  for (const char* answer : {R"({"Nombre": ["A", "", "B", "", "", "", "", "", "", ""]})", R"({"cara": 2})",
                             R"({"ojos": 3})", R"({"accesorio": 5})"})
    EXPECT_NE(again.find(answer), std::string::npos) << answer << " in " << again;
  fs::remove_all(data);
}

}  // namespace
