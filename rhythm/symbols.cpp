#include "rhythm/symbols.h"

#include <algorithm>
#include <cmath>

#include "rhythm/drill.h"
#include "rhythm/hit_zone.h"
#include "rhythm/layout.h"
#include "rhythm/sequences.h"
#include "runtime/game.h"
#include "shell/context.h"

namespace velmo::rhythm {

namespace {

constexpr std::array<SymbolRow, 6> kSymbols = {{
    {"objNegra", false, "sprNegra", true, nullptr, nullptr, 0},
    {"objCorchea", false, "sprNegra", true, "sprBanderaCorchea", nullptr, 0},
    {"objCorchea1", false, "sprNegra", true, "sprBanderaCorchea", "objCorchea2", +1},
    {"objCorchea2", false, "sprNegra", true, "sprBanderaCorchea", "objCorchea1", -1},
    {"objSilencioNegra", true, "sprSilencioNegra", false, nullptr, nullptr, 0},
    {"objSilencioCorchea", true, "sprSilencioCorchea", false, nullptr, nullptr, 0},
}};

// Stems and beams in the proportions of engraved music for a staff space of 18 px; the stems stay on the
// card's paper, below "Menu".
constexpr double kStemWidth = 3, kStemLength = 50, kBeamThickness = 9;
// The second eighth of a pair travels this far behind the first; all symbols move alike, so the gap
// stays whole to the pixel.
constexpr double kPairGap = kFramesPerEighth * layout::kSpeed;
constexpr double kPairSlack = 0.5;

constexpr int kSymbolDepth = 0;

}  // namespace

const std::array<SymbolRow, 6>& symbol_rows() { return kSymbols; }

void set_moving(rt::Instance& i) {
  i.speed = layout::kSpeed;
  i.direction = 180;
}

// ---- notes and rests ----

void RhythmSymbol::on_create() {
  depth = kSymbolDepth;
  set_sprite(row_.glyph);
  image_index = 0;
  image_speed = 0;
  activador = 1;
  for (DrillController* drill : game().all_of<DrillController>(kDrillController)) drill->notacontador += 1;
  set_moving(*this);
  if (!row_.rest) listen_contact(kArmingZone);
  listen_contact(kEndLine);
}

void RhythmSymbol::on_contact(rt::Instance& other) {
  if (other.type_name() == kArmingZone)
    arm();
  else
    reach_end();
}

void RhythmSymbol::arm() {
  if (activador != 1) return;
  // The first-hit gate belongs to the hit zone: without one in the room there is nothing to open.
  if (game().count(kHitZone) > 0) shared(*this).swich = 1;
  activador = 0;
}

void RhythmSymbol::reach_end() {
  shared(*this).contador += 1;
  if (row_.rest && activador == 1)
    for (HitZone* zone : hit_zones(game())) zone->pay_rest();
  activador = 0;
  destroy();
}

void RhythmSymbol::on_draw() {
  draw_self();
  if (!row_.stem || !sprite) return;
  rt::Canvas& c = canvas();
  c.set_colour(rt::kBlack);
  c.set_alpha(1);
  const double right = x + sprite->bbox.right - sprite->xorig;
  const double stem_left = right - kStemWidth + 1, top = y - kStemLength;
  c.rect(stem_left, top, right, y - 2);
  if (partner_present()) {
    // Each half reaches the middle between the two stems, so the halves meet in one beam.
    const double reach = row_.partner_side * kPairGap / 2;
    const double left = std::min(stem_left, stem_left + reach), end = std::max(right, right + reach);
    c.rect(left, top, end, top + kBeamThickness - 1);
  } else if (row_.flag) {
    rt::SpriteDraw d;
    d.sprite = game().assets().sprite(row_.flag);
    d.x = stem_left;
    d.y = top;
    if (d.sprite) c.sprite(d);
  }
}

bool RhythmSymbol::partner_present() const {
  if (!row_.partner) return false;
  const double partner_x = x + row_.partner_side * kPairGap;
  for (const rt::Instance* i : game().instances(row_.partner))
    if (std::abs(i->x - partner_x) <= kPairSlack && std::abs(i->y - y) <= kPairSlack) return true;
  return false;
}

// ---- bar lines ----

void BarLine::on_create() {
  depth = kSymbolDepth;
  set_sprite("sprLineacompas");
  image_speed = 1;
  set_moving(*this);
  listen_contact(kEndLine);
}

void BarLine::on_contact(rt::Instance&) { destroy(); }

// ---- arming zone and end line ----

void FixedArea::on_create() {
  set_sprite(sprite_);
  visible = false;
}

}  // namespace velmo::rhythm
