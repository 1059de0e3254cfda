#include "rhythm/symbols.h"

#include "rhythm/drill.h"
#include "rhythm/hit_zone.h"
#include "rhythm/layout.h"
#include "rhythm/sequences.h"
#include "runtime/game.h"
#include "shell/context.h"

namespace velmo::rhythm {

namespace {

constexpr std::array<SymbolRow, 6> kSymbols = {{
    {"objNegra", false, "sprNegra", true, nullptr, false},
    {"objCorchea", false, "sprNegra", true, "sprBanderaCorchea", false},
    {"objCorchea1", false, "sprNegra", true, nullptr, true},
    {"objCorchea2", false, "sprNegra", true, nullptr, false},
    {"objSilencioNegra", true, "sprSilencioNegra", false, nullptr, false},
    {"objSilencioCorchea", true, "sprSilencioCorchea", false, nullptr, false},
}};

// Stems and beams in the proportions of engraved music for a staff space of 18 px; the stems stop short
// of the "Menu" button above the line.
constexpr double kStemWidth = 3, kStemLength = 56, kBeamThickness = 9;
// The second eighth of a pair travels this far behind the first.
constexpr double kPairGap = kFramesPerEighth * layout::kSpeed;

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
  if (row_.beam) c.rect(stem_left, top, right + kPairGap, top + kBeamThickness - 1);
  if (row_.flag) {
    rt::SpriteDraw d;
    d.sprite = game().assets().sprite(row_.flag);
    d.x = stem_left;
    d.y = top;
    if (d.sprite) c.sprite(d);
  }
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
