#pragma once
// Playing a rhythm lesson the way a child does: watch the hit zone, press "Tap" when a note is in it.
#include <functional>
#include <map>
#include <set>
#include <string>

#include "app/install.h"
#include "rhythm/hit_zone.h"
#include "rhythm/layout.h"
#include "rhythm/symbols.h"
#include "runtime/storage.h"
#include "shell/context.h"
#include "tests/harness.h"

namespace rhythm_test {

using velmo::rhythm::HitZone;
using velmo::rhythm::RhythmSymbol;

inline const char* const kNoteTypes[] = {"objNegra", "objCorchea", "objCorchea1", "objCorchea2"};
inline const char* const kRestTypes[] = {"objSilencioNegra", "objSilencioCorchea"};

inline HitZone* zone(const rt::Game& g) {
  auto zones = velmo::rhythm::hit_zones(g);
  return zones.empty() ? nullptr : zones.front();
}

// The first symbol of these types over the hit zone now, if any.
template <class Types>
rt::Instance* over_zone(const rt::Game& g, const Types& types) {
  HitZone* z = zone(g);
  if (!z) return nullptr;
  for (const char* t : types)
    if (rt::Instance* i = z->overlapping(t)) return i;
  return nullptr;
}

// A press on "Tap", judged in the next frame.
inline void press_tap(test::Headless& f) {
  f.press("objTap");
  f.frames(1);
}

inline int starts(const test::Headless& f, const std::string& sound) {
  int n = 0;
  for (const rt::SoundStart& s : const_cast<rt::Game&>(f.game).mixer().started_log()) n += s.name == sound;
  return n;
}

inline rt::IniDocument save_file(test::Headless& f) {
  return rt::IniDocument::parse(f.store.files["estadisticas.ini"]);
}

// Plays the room's lesson or drill until the room changes. Note k (from 0, in the order they reach the hit
// zone) gets one press, in the first frame it is over the zone, when tap(k) holds. `each_frame` runs before
// every frame. Returns the number of notes that reached the zone.
inline int play(test::Headless& f, const std::function<bool(int)>& tap,
                const std::function<void()>& each_frame = {}, int max = 20000) {
  const std::string room = f.game.room_name();
  std::set<long> seen;
  for (int i = 0; i < max && f.game.room_name() == room; ++i) {
    if (each_frame) each_frame();
    rt::Instance* note = over_zone(f.game, kNoteTypes);
    if (note && seen.insert(note->id()).second && tap(int(seen.size()) - 1)) {
      press_tap(f);
      continue;
    }
    f.frames(1);
  }
  return int(seen.size());
}

inline bool run_until(test::Headless& f, const std::function<bool()>& done, int max = 20000) {
  for (int i = 0; i < max; ++i) {
    if (done()) return true;
    f.frames(1);
  }
  return done();
}

// Counts the objects of each type that appear while it runs, by instance.
struct Census {
  std::map<std::string, std::set<long>> ids;
  void look(const rt::Game& g) {
    for (rt::Instance* i : g.all_instances()) ids[i->type_name()].insert(i->id());
  }
  int count(const std::string& type) const {
    auto it = ids.find(type);
    return it == ids.end() ? 0 : int(it->second.size());
  }
};

// A room with the hit zone, Tap, the arming zone and the end line and nothing else: symbols are created
// by hand at the spawn point.
struct Bench : test::Headless {
  Bench() {
    namespace L = velmo::rhythm::layout;
    velmo::install_game(game);
    rt::RoomDef r;
    r.name = "BancoRitmica";
    r.placements = {{"objConfirmacion", L::kHitZoneX, L::kHitZoneY, nullptr},
                    {"objTap", L::kTapX, L::kTapY, nullptr},
                    {"objZonaArmado", L::kArmingX, L::kArmingY, nullptr},
                    {"objLineaFin", L::kEndLineX, L::kEndLineY, nullptr}};
    game.add_room(r);
    game.start("BancoRitmica");
  }
  velmo::SharedState& state() const { return velmo::shared(game); }
  rt::Instance* spawn(const std::string& type) {
    return game.create(type, velmo::rhythm::layout::kSpawnX, velmo::rhythm::layout::kSpawnY);
  }
};

}  // namespace rhythm_test
