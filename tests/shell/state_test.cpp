// The shared state: its defaults at start, their lifetime across rooms, and the name table.
#include <gtest/gtest.h>

#include <set>

#include "shell/context.h"
#include "tests/harness.h"

namespace {

using Names = std::vector<std::string>;

TEST(SharedState, StartGivesTheDefaultsAndTwoGamesShareNothing) {
  // This game is changed before the second one exists, so storage common to both would show up
  // either as 99 in the new game or as a reset here.
  test::GameFixture earlier;
  earlier.state().scoretotal = 99;
  earlier.state().Fa[12] = 40;
  earlier.state().Nombre[3] = "x";
  test::GameFixture f;
  earlier.frames(3);
  f.frames(3);
  EXPECT_EQ(earlier.state().scoretotal, 99) << "the second game's defaults are its own";
  EXPECT_EQ(earlier.state().Nombre[3], "x");
  // Written by name in one game and read in the other both by member and by name, which shows that
  // each table is bound to its own game's state.
  ASSERT_TRUE(f.game.state()->set("marcador", 12.0));
  EXPECT_EQ(earlier.state().marcador, 0);
  EXPECT_EQ(std::get<double>(*earlier.game.state()->get("marcador")), 0);
  // Takes back the write made through the table, so the second game stands at its defaults for the
  // checks that follow.
  f.state().marcador = 0;
  const velmo::SharedState& s = f.state();
  EXPECT_EQ(s.cara, 1);
  EXPECT_EQ(s.accesorio, 1);
  EXPECT_EQ(s.control, 0);
  EXPECT_EQ(s.Nombre.size(), 10u);
  for (const std::string& slot : s.Nombre) EXPECT_EQ(slot, "");
  EXPECT_EQ(s.alteracion, 1);
  EXPECT_EQ(s.ganar, 1);
  EXPECT_EQ(s.nivelC, 1);
  EXPECT_EQ(s.nivelR, 1);
  EXPECT_EQ(s.scoretotal, 0);
  EXPECT_EQ(s.Fa[12], 0);
  EXPECT_EQ(s.rit[11], 0);
}

TEST(SharedState, EveryDefaultedGlobalHoldsItsDefaultByName) {
  test::GameFixture f;
  const velmo::SharedStateTable& t = velmo::context(f.game).table;
  // The globals that start at 1; the loop expects 0 for the other numeric ones.
  const std::set<std::string> ones = {"cara", "ojos", "nariz", "boca", "pelo", "accesorio", "orejas",
                                      "alteracion", "ganar", "nivel", "nivelF", "nivelC", "nivelR"};
  // Names with a default come first in the table, so the loop stops before the ones that have
  // none.
  for (int i = 0; i < t.defaulted_count(); ++i) {
    const std::string& name = t.names()[i];
    // This entry holds a list of strings, and std::get of a double would throw on it.
    if (name == "Nombre") continue;
    EXPECT_EQ(std::get<double>(*t.get(name)), ones.count(name) ? 1.0 : 0.0) << name;
  }
}

TEST(SharedState, TableNamesEveryGlobalOnce) {
  velmo::GameContext context;
  const velmo::SharedStateTable& t = context.table;
  // 19 single names, three families of 113 (339), three more singles and 11 rhythm entries make
  // 372.
  EXPECT_EQ(t.defaulted_count(), 372);
  EXPECT_EQ(t.names().size(), 372u + 15u);
  // A set drops repeats, so equal sizes mean that no name occurs twice.
  EXPECT_EQ(std::set<std::string>(t.names().begin(), t.names().end()).size(), t.names().size());
  // The ends of each numbered family, which counts from 1, and some of the names without a
  // default.
  for (const char* name : {"sol1", "sol113", "Fa1", "Fa113", "do1", "do113", "rit1", "rit11", "swich", "C0", "B1"})
    EXPECT_TRUE(t.get(name).has_value()) << name;
  // One step outside each range, a name in the wrong case, and a slot of the list, which is
  // reachable only as a whole.
  for (const char* name : {"sol0", "sol114", "fa12", "rit12", "do0", "Nombre0"})
    EXPECT_FALSE(t.get(name).has_value()) << name;
}

TEST(SharedState, TableListsTheGlobalsInTheOrderTheyAreSet) {
  velmo::GameContext context;
  const Names& n = context.table.names();
  const Names singles = {"cara",     "ojos",    "nariz",  "boca",   "pelo",       "accesorio", "orejas",
                         "control",  "Nombre",  "clavesol", "clavefa", "clavedo", "alteracion", "ganar",
                         "nivel",    "nivelF",  "nivelC", "scoretotal", "marcador"};
  ASSERT_GE(n.size(), 372u);
  EXPECT_EQ(Names(n.begin(), n.begin() + 19), singles);
  struct At {
    int index;
    const char* name;
  };
  // Each family is one unbroken run, so its index follows from the number: sol k is at 18 + k, Fa
  // k at 131 + k, do k at 244 + k and rit k at 360 + k. Index 372 is the first name without a
  // default.
  for (const At& a : {At{19, "sol1"}, At{131, "sol113"}, At{132, "Fa1"}, At{244, "Fa113"}, At{245, "do1"},
                      At{357, "do113"}, At{358, "contador"}, At{359, "correcto"}, At{360, "nivelR"},
                      At{361, "rit1"}, At{371, "rit11"}, At{372, "swich"}})
    EXPECT_EQ(n[a.index], a.name) << a.index;
}

TEST(SharedState, ReturnToTheTitleKeepsTheStateAndTheOneOwner) {
  test::GameFixture f("Seleccion");
  // Both values differ from the default 0, so setting the defaults again on the way back would
  // wipe them and show below.
  f.state().scoretotal = 50;
  f.state().sol[7] = 33;
  f.tap("objBotonReversa");  // "INICIO"
  ASSERT_EQ(f.game.room_name(), "Menu");
  // Entering the title again must not add a second owner beside the one that lived through the
  // room change.
  EXPECT_EQ(f.game.count("objControlGlobal"), 1);
  EXPECT_EQ(f.state().scoretotal, 50);
  EXPECT_EQ(f.state().sol[7], 33);
}

TEST(StateTable, ReadsAndSetsThroughTheGame) {
  test::GameFixture f;
  rt::StateTable& t = *f.game.state();
  // The number in a name is the array index itself, with no shift to zero: "Fa12" is Fa[12] and
  // "do113" is do_[113].
  ASSERT_TRUE(t.set("Fa12", 55.0));
  EXPECT_EQ(f.state().Fa[12], 55);
  EXPECT_EQ(std::get<double>(*t.get("Fa12")), 55);
  EXPECT_EQ(f.state().sol[12], 0) << "the bass family is its own";
  ASSERT_TRUE(t.set("do113", 7.0));
  EXPECT_EQ(f.state().do_[113], 7);
  ASSERT_TRUE(t.set("B1", 1.0));
  EXPECT_EQ(f.state().B1, 1);
  ASSERT_TRUE(t.set("accesorio", 4.0));
  EXPECT_EQ(f.state().accesorio, 4);
}

TEST(StateTable, NombreIsAListOfTenSlots) {
  test::GameFixture f;
  rt::StateTable& t = *f.game.state();
  // A shorter list is accepted and filled up with empty strings to ten.
  ASSERT_TRUE(t.set("Nombre", Names{"A", "n", "a"}));
  EXPECT_EQ(std::get<Names>(*t.get("Nombre")), (Names{"A", "n", "a", "", "", "", "", "", "", ""}));
  ASSERT_TRUE(t.set("Nombre", Names(10, "z")));
  EXPECT_EQ(f.state().Nombre[9], "z");
  // Ten is the most it takes; an eleventh entry refuses the whole list instead of cutting it.
  EXPECT_FALSE(t.set("Nombre", Names(11, "q")));
  EXPECT_FALSE(t.set("Nombre", std::string("Ana")));
  EXPECT_EQ(f.state().Nombre[0], "z") << "a refused set changes nothing";
}

TEST(StateTable, RefusesUnknownNamesAndWrongKinds) {
  test::GameFixture f;
  rt::StateTable& t = *f.game.state();
  // Lookup needs the exact name: case counts, and a known name with letters added is unknown.
  EXPECT_FALSE(t.set("fa12", 3.0));
  EXPECT_FALSE(t.set("marcadores", 3.0));
  // Kinds are not converted, so a numeral held as text is refused for a number.
  EXPECT_FALSE(t.set("marcador", std::string("3")));
  EXPECT_FALSE(t.set("sol4", Names{"3"}));
  EXPECT_EQ(f.state().marcador, 0);
  EXPECT_EQ(f.state().sol[4], 0);
}

}  // namespace
