/*
 * Builds the rhythm rooms and ties the object names to their classes. A room starts with just five
 * placed objects; the symbols come later, from the controller's timeline in a lesson or from its
 * note timer in the drill. Placements and timeline moments name their objects by text, so a name
 * used there must also be registered, or nothing links it to a class.
 */
#include "rhythm/lesson_rooms.h"

#include "rhythm/drill.h"
#include "rhythm/hit_zone.h"
#include "rhythm/layout.h"
#include "rhythm/lesson.h"
#include "rhythm/sequences.h"
#include "rhythm/symbols.h"
#include "shell/draw.h"
#include "shell/state.h"

namespace velmo::rhythm {

namespace {

constexpr rt::Colour kLessonBackground = rt::make_colour(200, 230, 250);

// What every room needs whose symbols are tapped: its controller, the hit zone, Tap, the two areas.
rt::RoomDef play_room(const std::string& name, const char* controller) {
  rt::RoomDef r;
  r.name = name;
  r.background = kLessonBackground;
  r.placements = {
      {controller, layout::kCardX, layout::kCardY, nullptr},
      {kHitZone, layout::kHitZoneX, layout::kHitZoneY, nullptr},
      {"objTap", layout::kTapX, layout::kTapY, nullptr},
      {kArmingZone, layout::kArmingX, layout::kArmingY, nullptr},
      {kEndLine, layout::kEndLineX, layout::kEndLineY, nullptr},
  };
  return r;
}

}  // namespace

void RhythmWorldButton::on_create() { set_sprite("sprBotonRitmica"); }

void RhythmWorldButton::on_press() { game().goto_room("MundoRitmica"); }

void RhythmWorldButton::on_draw() {
  draw_self();
  button_caption(canvas(), x + 5, y + 43, "Ritmica");
}

void register_types(rt::Game& game) {
  game.register_type<RhythmWorldButton>("objRitmica");
  game.register_type<LessonController>("objRitmicaLeccion");
  game.register_type<LessonMenuButton>("objMundosRit");
  game.register_type<EndMarker>("objFinRitmica");
  // The factory keeps a reference to the row, not a copy. That works because symbol_rows returns
  // the one table at namespace scope; a temporary table would leave it dangling.
  for (const SymbolRow& row : symbol_rows())
    game.register_type(row.type, [&row] { return std::make_unique<RhythmSymbol>(row); });
  game.register_type<BarLine>("objLineacompas");
  // Both areas are the same class with different sprites. RhythmSymbol tells them apart by the
  // registered name, so the two names must stay different.
  game.register_type(kArmingZone, [] { return std::make_unique<FixedArea>("sprZonaArmado"); });
  game.register_type(kEndLine, [] { return std::make_unique<FixedArea>("sprLineaFin"); });
  game.register_type<HitZone>(kHitZone);
  game.register_type<TapButton>("objTap");
  game.register_type<DrillController>(kDrillController);
  game.register_type<DrillButton>(kDrillButton);
  add_lesson_timelines(game);
}

std::vector<rt::RoomDef> lesson_rooms() {
  std::vector<rt::RoomDef> rooms;
  // The controller reads the lesson number back from this name, so Ritmica3 leads to the timeline
  // tlRitmica3.
  for (int n = 1; n <= kLessons; ++n) rooms.push_back(play_room("Ritmica" + std::to_string(n), "objRitmicaLeccion"));
  rooms.push_back(play_room(kDrillRoom, kDrillController));
  return rooms;
}

}  // namespace velmo::rhythm
