// Moving between rooms: the forward, back, clef world and entry buttons, and the room order they follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "profile/avatar_parts.h"
#include "shell/buttons.h"
#include "shell/tracks.h"
#include "tests/harness.h"

namespace {

// The avatar's figures and placeholders stand on some screens; they are pictures, not buttons.
bool avatar_piece(const std::string& type) {
  // A part can appear as its placeholder type or as one of its figure types, which are numbered
  // from 1 up to and including kChoices.
  for (const velmo::profile::AvatarPart& p : velmo::profile::kAvatarParts) {
    if (type == p.placeholder) return true;
    for (int k = 1; k <= velmo::profile::kChoices; ++k)
      if (type == velmo::profile::figure_type(p, k)) return true;
  }
  return false;
}

// Counts over the whole log of the fixture's game, so a test wanting the clicks of one tap needs a
// fresh fixture. Only unlooped starts at priority 100 match; a click started any other way is
// missed and fails the expected count. The cast lets a const fixture reach mixer().
int clicks(const test::GameFixture& f) {
  const auto& log = const_cast<rt::Game&>(f.game).mixer().started_log();
  return int(std::count_if(log.begin(), log.end(), [](const rt::SoundStart& s) {
    return s.name == velmo::kClick && s.priority == 100 && !s.loop;
  }));
}

// One tap and its outcome: the k-th instance of the button type, counted from 0, is tapped in the
// starting room, and both the room reached and the exact number of click sounds must match.
struct Move {
  const char* from;
  const char* button;
  int k;
  const char* to;
  int clicks;
};

TEST(Navigation, EveryButtonLeadsWhereItShould) {
  const Move moves[] = {
      {"Menu", "objBoton", 0, "Avatar", 1},  // "NUEVO"
      {"Menu", "objCargar", 0, "Seleccion", 1},
      {"Avatar", "objGuardar_avatar", 0, "Registro", 1},  // "LISTO"
      {"Registro", "objBotonRegistro", 0, "Seleccion", 1},  // "LISTO"
      {"Seleccion", "objBotonReversa", 0, "Menu", 1},  // "INICIO"
      {"Seleccion", "objCargarSol", 0, "MundosSol", 1},
      {"Seleccion", "objCargarFa", 0, "MundosFa", 1},
      {"Seleccion", "objCargarDo", 0, "MundosDo", 1},
      {"Seleccion", "objDibujoSol", 0, "MundosSol", 1},  // the clef lies over its button
      {"Seleccion", "objDibujoFa", 0, "MundosFa", 1},
      {"Seleccion", "objDibujoDo", 0, "MundosDo", 1},
      {"Seleccion", "objRitmica", 0, "MundoRitmica", 0},
      {"Seleccion", "objPianoSol", 0, "PianoSol", 1},
      {"Seleccion", "objPianoFa", 0, "PianoFa", 1},
      {"Seleccion", "objPianoDo", 0, "PianoDo", 1},
      {"MundosSol", "objBoton", 0, "MundosSol2", 1},  // "SEGUIR"
      {"MundosFa", "objBoton", 0, "MundosFa2", 1},
      {"MundosDo", "objBoton", 0, "MundosDo2", 1},
      {"MundosSol", "objBotonReversa", 0, "Seleccion", 1},  // "ATRAS"
      {"MundosSol2", "objBotonReversa", 0, "MundosSol", 1},
      {"MundosFa2", "objBotonReversa", 0, "MundosFa", 1},
      {"MundosDo2", "objBotonReversa", 0, "MundosDo", 1},
      {"MundosFa", "objBotonVolverMenu", 0, "Seleccion", 1},
      {"MundosDo", "objBotonVolverMenu", 0, "Seleccion", 1},
      {"MundoRitmica", "objBotonVolverMenu", 0, "Seleccion", 1},
      {"PianoSol", "objBotonVolverMenu", 0, "Seleccion", 1},
      {"PianoFa", "objBotonVolverMenu", 0, "Seleccion", 1},
      {"PianoDo", "objBotonVolverMenu", 0, "Seleccion", 1},
      {"roomResultado", "objBotonVolverMenuSol", 0, "Seleccion", 2},  // "MENU" clicks twice
      {"roomResultadosF", "objBotonVolverMenuFa", 0, "Seleccion", 2},
      {"roomResultadosC", "objBotonVolverMenuDo", 0, "Seleccion", 2},
      {"roomResultadoRitmica", "objBotonVolverMenuRit", 0, "Seleccion", 2},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(std::string(m.from) + " " + m.button);
    // A new game for each row keeps clicks and room changes of earlier rows out of the count.
    test::GameFixture f(m.from);
    f.frames(12);  // past the veil
    f.tap(m.button, m.k);
    EXPECT_EQ(f.game.room_name(), m.to);
    EXPECT_EQ(clicks(f), m.clicks);
  }
}

// Backdrops, pictures and the avatar take no taps; the level nodes of the world pages and their stars have their own
// size and spacing rules (tests/worlds).
bool is_button(const rt::Instance& i) {
  // rfind with position 0 matches only at the start of the name, so "objDibujo" also covers
  // objDibujoSol. A new button type whose name starts with one of these prefixes would silently
  // drop out of the size and overlap tests.
  const std::string& t = i.type_name();
  for (const char* other : {"objFondo", "objDibujo", "objMundos", "objEstrellaMini"})
    if (t.rfind(other, 0) == 0) return false;
  return i.has_box() && !avatar_piece(t);
}

TEST(Navigation, ButtonsAreLargeEnoughForAFinger) {
  for (const char* room : {"Menu", "Seleccion", "MundosSol", "MundosFa"}) {
    test::GameFixture f(room);
    for (rt::Instance* i : f.game.instances()) {
      if (!is_button(*i)) continue;
      const std::string& t = i->type_name();
      rt::BBox b = i->box();
      // The box edges are inclusive, hence the + 1: left 0 and right 119 make a width of 120,
      // which just passes.
      EXPECT_GE(b.right - b.left + 1, 120) << room << " " << t;
      EXPECT_GE(b.bottom - b.top + 1, 90) << room << " " << t;
    }
  }
}

TEST(Navigation, ButtonsOfAScreenDoNotOverlap) {
  for (const char* room : {"Menu", "Seleccion", "MundosSol", "MundosFa"}) {
    test::GameFixture f(room);
    std::vector<rt::Instance*> buttons;
    for (rt::Instance* i : f.game.instances())
      if (is_button(*i)) buttons.push_back(i);
    // Starting b after a compares each pair once and no button with itself; four buttons give six
    // pairs. The clefs that lie over their buttons on purpose were already left out by is_button.
    for (std::size_t a = 0; a < buttons.size(); ++a)
      for (std::size_t b = a + 1; b < buttons.size(); ++b)
        EXPECT_FALSE(buttons[a]->overlaps(*buttons[b]))
            << room << ": " << buttons[a]->type_name() << " and " << buttons[b]->type_name();
  }
}

// dx is the caption's distance from the button's x and differs by caption; the vertical distance
// is the same for all rows, so the test holds it as 43.
struct CaptionRow {
  const char* room;
  const char* button;
  const char* caption;
  double dx;
};

TEST(Navigation, CaptionsStandAtTheirOffsets) {
  const CaptionRow rows[] = {
      {"Menu", "objBoton", "NUEVO", 15},          {"Menu", "objCargar", "CARGAR", 5},
      {"MundosSol", "objBoton", "SEGUIR", 15},    {"MundosSol", "objBotonReversa", "ATRAS", 15},
      {"Seleccion", "objBotonReversa", "INICIO", 25}, {"Seleccion", "objRitmica", "Ritmica", 5},
      {"PianoSol", "objBotonVolverMenu", "MENU", 20},
  };
  for (const CaptionRow& r : rows) {
    SCOPED_TRACE(std::string(r.room) + " " + r.caption);
    test::GameFixture f(r.room);
    f.frames(1);
    rt::Instance* b = f.nth(r.button);
    ASSERT_NE(b, nullptr);
    auto t = f.canvas.texts(r.caption);
    // Exactly one match is required, and the assertion also guards the t[0] reads below.
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].x, b->x + r.dx);
    EXPECT_EQ(t[0].y, b->y + 43);
    EXPECT_EQ(t[0].state.font, "fontBotones");
    EXPECT_EQ(t[0].state.colour, rt::kBlack);
    // With left and top alignment the drawn position is the text's top left corner, so the offsets
    // above are measured to that corner.
    EXPECT_EQ(t[0].state.halign, rt::HAlign::Left);
    EXPECT_EQ(t[0].state.valign, rt::VAlign::Top);
  }
}

// A button created at run time gets no room creation code, so its ID stays 0. It must draw no
// caption yet still lead to the same room as the captioned one.
TEST(Navigation, AForwardButtonWithoutCaptionStillLeadsOn) {
  test::GameFixture f;
  rt::Instance* plain = f.game.create("objBoton", 700, 600);
  ASSERT_NE(plain, nullptr);
  f.frames(1);
  // Text is looked for by place, not by wording: the button at 700, 600 would write at 700 + 15
  // and 600 + 43, so whatever text is drawn at 715, 643 counts.
  int captions = 0;
  for (const rt::DrawCall& d : f.canvas.last_frame())
    if (d.kind == rt::DrawCall::Text && d.x == 715 && d.y == 643) ++captions;
  EXPECT_EQ(captions, 0);
  EXPECT_EQ(f.canvas.texts("NUEVO").size(), 1u) << "only the title screen's own button is captioned";
  // Index 1 is the button created here; the room's own objBoton is index 0.
  f.tap("objBoton", 1);
  EXPECT_EQ(f.game.room_name(), "Avatar");
}

// The placements of a room that carry creation code, in order.
std::vector<std::string> coded_types(const rt::Game& game, const std::string& room) {
  // This reads the room definitions rather than live instances, so it works for a room that is not
  // current. An unknown room name gives an empty list.
  std::vector<std::string> types;
  for (const rt::RoomDef& r : game.rooms())
    if (r.name == room)
      for (const rt::Placement& p : r.placements)
        if (p.code) types.push_back(p.type);
  return types;
}

// The two button classes are tried one after the other for their ID. The -1 after the recorded
// failure matches none of the expected IDs.
int id_of(rt::Instance* i) {
  if (auto* f = dynamic_cast<velmo::ForwardButton*>(i)) return f->ID;
  if (auto* b = dynamic_cast<velmo::BackButton*>(i)) return b->ID;
  ADD_FAILURE() << "not a forward or back button";
  return -1;
}

struct CodedRoom {
  const char* room;
  const char* button;  // the type of the room's last placement with creation code
  int id;              // the ID that code gives
  bool only;           // the room's only creation code
};

// Creation sets ID to 0 and the room's code then sets the variant. Were the order reversed, the
// Menu button would end at 0 instead of 1.
TEST(Navigation, RoomsSetTheButtonVariantAfterItsOwnCreation) {
  const CodedRoom rows[] = {
      {"Menu", "objBoton", 1, true},        {"Seleccion", "objBotonReversa", 1, true},
      {"MundosSol", "objBoton", 2, false},  {"MundosFa", "objBoton", 2, false},
      {"MundosDo", "objBoton", 2, false},
  };
  for (const CodedRoom& r : rows) {
    SCOPED_TRACE(r.room);
    test::GameFixture f(r.room);
    std::vector<std::string> coded = coded_types(f.game, r.room);
    ASSERT_FALSE(coded.empty());
    EXPECT_EQ(coded.back(), r.button);
    // A false flag leaves the number of coded placements unchecked; only the last one is then
    // compared.
    if (r.only) {
      EXPECT_EQ(coded.size(), 1u);
    }
    ASSERT_EQ(f.game.count(r.button), 1);
    EXPECT_EQ(id_of(f.nth(r.button)), r.id);
  }
  // An instance's own creation gives 0, "ATRAS" with no code to change it.
  test::GameFixture f("MundosSol2");
  std::vector<std::string> coded = coded_types(f.game, "MundosSol2");
  EXPECT_EQ(std::count(coded.begin(), coded.end(), "objBotonReversa"), 0);
  EXPECT_EQ(id_of(f.nth("objBotonReversa")), 0);
  EXPECT_EQ(id_of(f.game.create("objBoton", 0, 0)), 0);
  EXPECT_EQ(id_of(f.game.create("objBotonReversa", 0, 0)), 0);
}

TEST(Navigation, ClefWorldButtonsLayTheirClefOverThemselves) {
  test::GameFixture f("Seleccion");
  // Only the first element spells out std::pair; it fixes the element type that the other two
  // braced entries convert to.
  for (const auto& [button, drawing] : {std::pair{"objCargarSol", "objDibujoSol"}, {"objCargarFa", "objDibujoFa"},
                                        {"objCargarDo", "objDibujoDo"}}) {
    rt::Instance* b = f.nth(button);
    rt::Instance* d = f.nth(drawing);
    ASSERT_TRUE(b && d) << button;
    EXPECT_EQ(f.game.count(drawing), 1);
    // The clef's place follows from its button's: a button at 100, 200 would have its clef at 140,
    // 215.
    EXPECT_EQ(d->x, b->x + 40);
    EXPECT_EQ(d->y, b->y + 15);
  }
}

TEST(RoomOrder, FollowsThePathOfTheGame) {
  test::GameFixture f;
  std::vector<std::string> names;
  for (const rt::RoomDef& r : f.game.rooms()) names.push_back(r.name);
  const std::vector<std::string> head = {"Menu",     "Avatar",    "Registro", "Seleccion", "MundosSol", "MundosSol2",
                                         "MundosFa", "MundosFa2", "MundosDo", "MundosDo2", "MundoRitmica"};
  // Without this guard, a shorter room list would send the iterator range below past its end.
  ASSERT_GE(names.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + head.size()), head);
  const std::vector<std::string> tail = {"PianoSol", "PianoFa", "PianoDo"};
  EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()), tail);

  // A name that is not found gives names.size(), one past the last valid index, and a repeated
  // name gives its first place.
  auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  // Each prefix has 113 rooms, so n stops at 112 and n + 1 reaches the last one. The checks after
  // the loop join the three runs to each other and to the pianos.
  for (const char* prefix : {"Level", "LevelF", "LevelC"})
    for (int n = 1; n < 113; ++n)
      ASSERT_EQ(at(prefix + std::to_string(n + 1)), at(prefix + std::to_string(n)) + 1) << prefix << n;
  EXPECT_EQ(at("LevelF1"), at("Level113") + 1);
  EXPECT_EQ(at("LevelC1"), at("LevelF113") + 1);
  EXPECT_EQ(at("PianoSol"), at("LevelC113") + 1);
  // Rooms reached only by name exist, between the rhythm world and the levels.
  std::vector<std::string> by_name = {"roomResultado", "roomResultadosF", "roomResultadosC", "roomResultadoRitmica"};
  for (int n = 1; n <= 11; ++n) by_name.push_back("Ritmica" + std::to_string(n));
  by_name.push_back("PracticaRitmica");  // the rhythm drill
  for (const std::string& n : by_name) {
    // These rooms may stand in any order among themselves. A missing one gets the index
    // names.size() and so fails the second check.
    EXPECT_GT(at(n), at("MundoRitmica")) << n;
    EXPECT_LT(at(n), at("Level1")) << n;
  }
  // The sum is 11 + 16 + 339 + 3 = 369 rooms, so a room added to the game must also be entered in
  // one of these lists.
  EXPECT_EQ(names.size(), head.size() + by_name.size() + 3 * 113 + tail.size());
  // A set drops repeats, so equal sizes prove each name unique, which the lookups by name above
  // rely on.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

TEST(RoomOrder, DoesNotWrapAtItsEnds) {
  test::GameFixture f;
  // The default fixture starts in the first room and PianoDo is the last, so a step outwards from
  // either must report false rather than come round to the other end.
  EXPECT_FALSE(f.game.goto_previous());
  test::GameFixture last("PianoDo");
  EXPECT_FALSE(last.game.goto_next());
}

}  // namespace
