/*
 * Answers each press with a click first, then any change to shared state and a room change. An ID
 * or a table row lets one class serve several buttons. The placement functions at the end name
 * their types by string, so those strings must match the ones register_button_types registers.
 */
#include "shell/buttons.h"

#include "shell/context.h"
#include "shell/draw.h"
#include "shell/save_file.h"
#include "shell/tracks.h"

namespace velmo {

namespace {

struct Caption {
  int id;
  const char* text;
  double dx, dy;  // top-left corner from the button's position
};
constexpr int kNewPlayer = 1;
constexpr Caption kForwardCaptions[] = {{kNewPlayer, "NUEVO", 15, 43}, {2, "SEGUIR", 15, 43}};
constexpr Caption kBackCaptions[] = {{0, "ATRAS", 15, 43}, {1, "INICIO", 25, 43}};

// Draws the text whose id matches, or nothing: a forward button left at ID 0 has no caption. With
// ID 2 at (100, 200), "SEGUIR" lands at (115, 243).
template <std::size_t N>
void draw_caption(rt::Instance& b, const Caption (&table)[N], int id) {
  for (const Caption& c : table)
    if (c.id == id) button_caption(b.canvas(), b.x + c.dx, b.y + c.dy, c.text);
}

constexpr ClefWorld kClefWorlds[] = {
    {"objCargarSol", "sprCargarSol", "objDibujoSol", "sprDibujoSol", "MundosSol"},
    {"objCargarFa", "sprCargarFa", "objDibujoFa", "sprDibujoFa", "MundosFa"},
    {"objCargarDo", "sprCargarDo", "objDibujoDo", "sprDibujoDo", "MundosDo"},
};

}  // namespace

void ForwardButton::on_create() {
  ID = 0;
  set_sprite("sprBoton");
}

void ForwardButton::on_press() {
  play_click(game());
  // The flag makes the next save write keep the old file whole; a successful close or a load
  // clears it.
  if (ID == kNewPlayer) context(game()).keep_copy_before_write = true;
  game().goto_next();
}

void ForwardButton::on_draw() {
  draw_self();
  draw_caption(*this, kForwardCaptions, ID);
}

void BackButton::on_create() {
  ID = 0;
  set_sprite("sprBotonReversa");
}

void BackButton::on_press() {
  play_click(game());
  if (ID == 0) game().goto_previous();
  if (ID == 1) {
    game().goto_room("Menu");
    game().mixer().stop(kMenuTrack);  // the title screen starts it again from its beginning
  }
}

void BackButton::on_draw() {
  draw_self();
  draw_caption(*this, kBackCaptions, ID);
}

void ClefWorldButton::on_create() {
  set_sprite(world_.sprite);
  // The clef is a separate instance, offset once from the button's position at creation.
  game().create(world_.drawing, x + 40, y + 15);
}

void ClefWorldButton::on_press() {
  play_click(game());
  game().goto_room(world_.room);
}

void LoadButton::on_create() { set_sprite("sprBotonCargar"); }

void LoadButton::on_press() {
  play_click(game());
  // Without a save file the name, avatar and total keep their current values, and the room still
  // changes.
  save::load(game());
  game().goto_room("Seleccion");
}

void LoadButton::on_draw() {
  draw_self();
  button_caption(canvas(), x + 5, y + 43, "CARGAR");
}

void MenuReturnButton::on_create() { set_sprite("sprBotonMenu"); }

void MenuReturnButton::on_press() {
  play_click(game());
  SharedState& s = shared(*this);
  // Shared state outlives the room, so the flags would stay set if not cleared here.
  s.clavesol = s.clavefa = s.clavedo = 0;
  game().goto_room("Seleccion");
}

void MenuReturnButton::on_draw() {
  draw_self();
  button_caption(canvas(), x + 20, y + 43, "MENU");
}

void register_button_types(rt::Game& game) {
  game.register_type<ForwardButton>("objBoton");
  game.register_type<BackButton>("objBotonReversa");
  game.register_type<LoadButton>("objCargar");
  game.register_type<MenuReturnButton>("objBotonVolverMenu");
  for (const ClefWorld& w : kClefWorlds) {
    // Buttons keep a reference to their row, which is valid because the table has static storage.
    game.register_type(w.type, [&w] { return std::make_unique<ClefWorldButton>(w); });
    game.register_type(w.drawing, [&w] { return std::make_unique<ClefDrawing>(w.drawing_sprite); });
  }
}

rt::Placement forward_button(double x, double y, int id) {
  // on_create resets ID to 0, so this lambda has to run after it for the id to last.
  return rt::place<ForwardButton>("objBoton", x, y, [id](ForwardButton& b) { b.ID = id; });
}

rt::Placement back_button(double x, double y, int id) {
  if (id == 0) return {"objBotonReversa", x, y, nullptr};  // "ATRAS" needs no creation code
  return rt::place<BackButton>("objBotonReversa", x, y, [id](BackButton& b) { b.ID = id; });
}

rt::Placement menu_return_button(double x, double y) { return {"objBotonVolverMenu", x, y, nullptr}; }

}  // namespace velmo
