#include "rhythm/hit_zone.h"

#include "rhythm/symbols.h"
#include "shell/context.h"
#include "shell/draw.h"
#include "shell/stars.h"
#include "shell/tracks.h"

namespace velmo::rhythm {

namespace {

constexpr const char* kNotes[] = {"objNegra", "objCorchea", "objCorchea1", "objCorchea2"};
constexpr const char* kRests[] = {"objSilencioNegra", "objSilencioCorchea"};
constexpr int kHitZoneDepth = 10;  // under the symbols, over the lesson card

}  // namespace

std::vector<HitZone*> hit_zones(const rt::Game& game) { return game.all_of<HitZone>(kHitZone); }

// ---- hit zone ----

void HitZone::on_create() {
  depth = kHitZoneDepth;
  set_sprite("sprConfirmacion");
  image_speed = 0;
  correcto = 0;
  shared(*this).swich = 1;
  swich1 = 1;
}

// At most one point a frame: the first test that pays clears the pending point.
void HitZone::on_step() {
  SharedState& s = shared(*this);
  if (correcto == 1 && s.swich == 1) {
    game().mixer().play("sndClave", kSoundPriority, false);
    pay_point();
    s.swich = 0;
  }
  if (correcto == 1 && swich1 == 1) {
    pay_point();
    swich1 = 0;
  }
}

void HitZone::pay_point() {
  shared(*this).marcador += 1;
  game().create("objEstrella", kStarX, kStarY);
  correcto = 0;
}

void HitZone::judge_tap() {
  for (const char* note : kNotes)
    if (overlapping(note)) correcto = 1;
  // A rest over the zone makes the tap wrong, even with a note beside it.
  for (const char* rest : kRests)
    if (overlapping(rest)) disarm_rests(rest);
}

void HitZone::disarm_rests(const char* type) {
  for (RhythmSymbol* r : game().all_of<RhythmSymbol>(type)) r->activador = 0;
  game().mixer().play("sndIncorrecto", kSoundPriority, false);
  correcto = 0;
}

void HitZone::pay_rest() {
  swich1 = 1;
  correcto = 1;
}

// ---- Tap button ----

void TapButton::on_create() {
  set_sprite("sprTap");
  image_speed = 0;
}

void TapButton::on_press() {
  for (HitZone* zone : hit_zones(game())) zone->judge_tap();
}

void TapButton::on_draw() {
  draw_self();
  button_caption(canvas(), x + 20, y + 43, "Tap");
}

}  // namespace velmo::rhythm
