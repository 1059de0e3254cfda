// The automation interface reads and sets the shared state by the globals' own names.
#include <gtest/gtest.h>

#include "runtime/control.h"
#include "shell/state.h"
#include "tests/harness.h"

namespace {

TEST(ControlNames, GetAndSetGlobalsByName) {
  test::GameFixture f;
  rt::Control c(f.game);
  struct Row {
    const char* command;
    const char* answer;
  };
  // The rows run in order on one game, so Fa12 reads 0 before the next row sets it to 30. The
  // trailing digits pick an array element: Fa12 is Fa[12]. A list shorter than the ten Nombre
  // entries fills the front and the rest read as empty.
  const Row rows[] = {
      {"get Fa12", R"({"Fa12": 0})"},
      {"set Fa12 30", R"({"ok": true, "Fa12": 30})"},
      {"get nivelF", R"({"nivelF": 1})"},
      {"set sol113 200", R"({"ok": true, "sol113": 200})"},
      {"get Nombre", R"({"Nombre": ["", "", "", "", "", "", "", "", "", ""]})"},
      {R"(set Nombre ["L", "u", "z"])", R"({"ok": true, "Nombre": ["L", "u", "z", "", "", "", "", "", "", ""]})"},
      {"set swich 1", R"({"ok": true, "swich": 1})"},
  };
  for (const Row& r : rows) EXPECT_EQ(c.handle(r.command), r.answer) << r.command;
  EXPECT_EQ(f.state().Fa[12], 30);
  EXPECT_EQ(f.state().sol[113], 200);
  EXPECT_EQ(f.state().Nombre[2], "z");
  EXPECT_EQ(f.state().swich, 1);
}

TEST(ControlNames, RefusesWhatTheStateCannotHold) {
  test::GameFixture f;
  rt::Control c(f.game);
  // Refused in turn: a name in the wrong case, element 0 of sol, a single text for the list
  // Nombre, and a list for the number marcador.
  for (const char* command : {"get fa12", "set sol0 3", "set Nombre \"Luz\"", "set marcador [\"1\"]"})
    EXPECT_NE(c.handle(command).find("error"), std::string::npos) << command;
  EXPECT_EQ(f.state().marcador, 0);
  EXPECT_EQ(f.state().Nombre[0], "");
}

}  // namespace
