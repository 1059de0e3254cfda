#include "shell/overlay.h"

#include <cstdint>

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
// The game's own picture of a room is well under this; anything larger is not decoded.
constexpr std::size_t kMaxPictureBytes = std::size_t(4) << 20;

struct ToggleRow {
  const char* type;
  const char* sprite;
};
constexpr ToggleRow kToggles[] = {{"objNoFondoMundo", "sprNoPistaMundos"}, {"objNoFondo", "sprNoPista"}};

void caption(rt::Instance& i, const char* text) {
  button_caption(i.canvas(), i.x + kCaptionDx, i.y + kCaptionDy, text, "fontPausa");
}

std::uint32_t big_endian(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = at; i < at + 4; ++i) v = v << 8 | static_cast<unsigned char>(s[i]);
  return v;
}

// Read from the header alone, before a byte is decoded: a PNG no larger than the room, or why not.
std::string picture_fault(const std::string& png, int room_w, int room_h) {
  static const std::string kSignature("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  if (png.size() < kSignature.size() + 8 || png.compare(0, kSignature.size(), kSignature) != 0) return "not a PNG picture";
  const std::uint32_t w = big_endian(png, 16), h = big_endian(png, 20);
  if (w == 0 || h == 0 || w > std::uint32_t(room_w) || h > std::uint32_t(room_h))
    return "its header claims " + std::to_string(w) + "x" + std::to_string(h) + ", not a picture of the room";
  return {};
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
  capture_picture();
  game().deactivate_all_except(this);
  game().mixer().pause_all();
  play_click(game(), kPauseClickPriority);
  Pausa = 1;
}

// Written as the save is: whole or not at all. Without a picture of this press the pause shows none, never
// the one of an earlier pause.
void PauseButton::capture_picture() {
  picture_to_load_ = false;
  rt::FileStore& store = game().store();
  const std::string png = canvas().shown_png();
  std::string why = png.empty() ? "the screen could not be read" : std::string();
  if (why.empty() && png.size() > kMaxPictureBytes) why = "the picture is too large";
  if (why.empty()) why = store.replace(kPauseFile, png);
  if (!why.empty()) {
    store.report("cannot write " + store.where(kPauseFile) + ": " + why);
    return;
  }
  picture_to_load_ = true;
}

void PauseButton::resume() {
  free_picture();
  picture_to_load_ = false;
  game().activate_all();
  game().mixer().resume_all();
  Pausa = 0;
}

void PauseButton::free_picture() {
  if (Fondo != -1) canvas().free_image(Fondo);
  Fondo = -1;
}

// Tried once a pause: a picture that cannot be shown costs one look at its header, not one each frame.
void PauseButton::load_picture() {
  picture_to_load_ = false;
  rt::FileStore& store = game().store();
  const rt::FileText file = store.load(kPauseFile, kMaxPictureBytes);
  std::string why = file.status == rt::FileText::Status::Missing ? "it is not there" : file.why;
  if (file.status == rt::FileText::Status::Found) why = picture_fault(file.text, game().room().width, game().room().height);
  if (why.empty()) {
    Fondo = canvas().decode_png(file.text);
    if (Fondo == -1) why = "it could not be decoded";
  }
  if (!why.empty()) store.report("cannot show " + store.where(kPauseFile) + ": " + why);
}

void PauseButton::on_draw() {
  draw_self();
  caption(*this, "Pausa");
}

void PauseButton::on_draw_screen() {
  if (Pausa != 1) return;
  rt::Canvas& c = canvas();
  if (Fondo == -1 && picture_to_load_) load_picture();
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
