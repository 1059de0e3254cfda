#include "shell/overlay.h"

#include "shell/context.h"
#include "shell/draw.h"
#include "shell/series.h"
#include "shell/tracks.h"

namespace velmo {

namespace {

constexpr int kPauseClickPriority = 1;  // below everything, yet it starts after the pause, so it is heard
constexpr double kCaptionDx = 5, kCaptionDy = 18;
// The panel under "PAUSA" keeps it readable over any picture.
constexpr double kPanelHalfWidth = 110, kPanelHalfHeight = 40;
constexpr double kPanelAlpha = 0.9;
constexpr int kPanelBorder = 3;  // pixels of outline
constexpr rt::Colour kPanel = rt::make_colour(255, 250, 225);

struct ToggleRow {
  const char* type;
  const char* sprite;
};
constexpr ToggleRow kToggles[] = {{"objNoFondoMundo", "sprNoPistaMundos"}, {"objNoFondo", "sprNoPista"}};

void caption(rt::Instance& i, const char* text) {
  button_caption(i.canvas(), i.x + kCaptionDx, i.y + kCaptionDy, text, "fontPausa");
}

}  // namespace

void create_level_overlay(rt::Game& game, const char* menu_button, const std::function<void()>& star_slots) {
  game.create("o_banner", kBannerPlace.x, kBannerPlace.y);
  star_slots();
  game.create("objNoFondoMundo", kTrackTogglePlace.x, kTrackTogglePlace.y);
  game.create("objPausa", kPausePlace.x, kPausePlace.y);
  game.create(menu_button, kLevelMenuPlace.x, kLevelMenuPlace.y);
}

void exit_sequence(rt::Game& game, const std::string& room) {
  game.destroy_all("o_banner");
  play_click(game);
  game.create("o_int", 0, 0);
  switch_to_track(game, kMenuTrack);
  SharedState& s = shared(game);
  s.contador = 0;
  s.marcador = 0;
  game.goto_room(room);
}

// ---- track toggle ----

void TrackToggle::on_create() {
  set_sprite(sprite_);
  Snd = 1;
  image_index = 0;
}

void TrackToggle::on_press() {
  play_click(game());
  if (Snd == 1) {
    game().mixer().stop(kPlayTrack);
    image_index = 1;
    Snd = 0;
  } else {
    start_track(game(), kPlayTrack);
    image_index = 0;
    Snd = 1;
  }
}

// ---- pause button ----

void PauseButton::on_create() {
  set_sprite("sprPausa");
  Pausa = 0;
  Fondo = -1;
}

void PauseButton::on_press() {
  if (Pausa == 0)
    pause();
  else
    resume();
}

void PauseButton::pause() {
  // A store without real files (the tests' memory) gets no screenshot; the pause works the same.
  if (const std::string path = game().store().path_for_writing(kPauseFile); !path.empty()) canvas().capture_png(path);
  game().deactivate_all_except(this);
  game().mixer().pause_all();
  play_click(game(), kPauseClickPriority);
  Pausa = 1;
}

void PauseButton::resume() {
  free_picture();
  game().activate_all();
  game().mixer().resume_all();
  Pausa = 0;
}

void PauseButton::free_picture() {
  if (Fondo != -1) canvas().free_image(Fondo);
  Fondo = -1;
}

std::string PauseButton::picture_path() const { return game().store().path(kPauseFile); }

void PauseButton::on_draw() {
  draw_self();
  caption(*this, "Pausa");
}

void PauseButton::on_draw_screen() {
  if (Pausa != 1) return;
  rt::Canvas& c = canvas();
  // A picture that failed to load stays -1: nothing to draw or free, and the next drawing tries again.
  if (Fondo == -1) {
    const std::string path = picture_path();
    if (!path.empty()) Fondo = c.load_png(path);
  }
  if (Fondo != -1) c.image(Fondo, 0, 0);
  const double cx = game().room().width / 2.0, cy = game().room().height / 2.0;
  c.set_colour(kPanel);
  c.set_alpha(kPanelAlpha);
  c.rect(cx - kPanelHalfWidth, cy - kPanelHalfHeight, cx + kPanelHalfWidth, cy + kPanelHalfHeight);
  c.set_alpha(1);
  c.set_colour(rt::kBlack);
  for (int ring = 0; ring < kPanelBorder; ++ring)
    c.rect(cx - kPanelHalfWidth - ring, cy - kPanelHalfHeight - ring, cx + kPanelHalfWidth + ring,
           cy + kPanelHalfHeight + ring, true);
  c.set_font("fontMarcador");
  c.set_halign(rt::HAlign::Center);
  c.set_valign(rt::VAlign::Middle);
  c.text(cx, cy, "PAUSA");
  c.set_halign(rt::HAlign::Left);
  c.set_valign(rt::VAlign::Top);
}

// ---- level menu buttons ----

void LevelMenuButton::on_create() { set_sprite("sprMenuMundos"); }

void LevelMenuButton::on_press() {
  exit_sequence(game(), room_);
  play_click(game());  // a second copy in the same frame
}

void LevelMenuButton::on_draw() {
  draw_self();
  caption(*this, "Menu");
}

void register_overlay_types(rt::Game& game) {
  for (const ToggleRow& t : kToggles) game.register_type(t.type, [&t] { return std::make_unique<TrackToggle>(t.sprite); });
  game.register_type<PauseButton>("objPausa");
  for (const SeriesRow& s : all_series())
    if (s.level_menu_button)
      game.register_type(s.level_menu_button, [&s] { return std::make_unique<LevelMenuButton>(s.world_pages[0]); });
}

}  // namespace velmo
