#include "piano/piano_rooms.h"

#include "piano/piano_controls.h"
#include "piano/piano_keys.h"
#include "piano/piano_staff.h"
#include "shell/buttons.h"

namespace velmo::piano {

namespace {

constexpr rt::Colour kBackground = rt::make_colour(140, 215, 200);

// A key of a keyboard, lowest first: its class and the codes the room gives it.
struct KeyPlace {
  const char* type;
  int T, N;  // for the end key, N stands for its ID
};

constexpr const char* Iz = "objPianoIz";
constexpr const char* CB = "objPianoCenBlanco";
constexpr const char* De = "objPianoDer";
constexpr const char* Ce = kBlackKeyType;
constexpr const char* Fin = "objNotaFin";

struct PianoRoom {
  const char* name;
  const char* clef_object;
  const char* clef_flag;  // the piano clef the keys sound by
  int clef_line_step;  // the step the clef names: G4, F3, C4
  std::array<int, 5> line_steps;
  std::array<KeyPlace, 20> keys;
};

const PianoRoom kRooms[] = {
    {"PianoSol", "objClaveSolPiano", "clavesol", 5, {3, 5, 7, 9, 11},
     {{{Iz, 1, 1}, {Ce, 1, 1}, {CB, 2, 1}, {Ce, 2, 2}, {De, 3, 1}, {Iz, 4, 2}, {Ce, 3, 3}, {CB, 5, 2}, {Ce, 4, 4},
       {CB, 6, 3}, {Ce, 5, 5}, {De, 7, 2}, {Iz, 1, 3}, {Ce, 1, 6}, {CB, 2, 4}, {Ce, 2, 7}, {De, 3, 3}, {Iz, 4, 4},
       {Ce, 3, 8}, {Fin, 5, 1}}}},
    {"PianoFa", "objClaveFaPiano", "clavefa", 8, {2, 4, 6, 8, 10},
     {{{Iz, 4, 5}, {Ce, 3, 9}, {CB, 5, 7}, {Ce, 4, 10}, {CB, 6, 8}, {Ce, 5, 11}, {De, 7, 5}, {Iz, 1, 1}, {Ce, 1, 1},
       {CB, 2, 1}, {Ce, 2, 2}, {De, 3, 1}, {Iz, 4, 2}, {Ce, 3, 3}, {CB, 5, 2}, {Ce, 4, 4}, {CB, 6, 3}, {Ce, 5, 5},
       {De, 7, 2}, {Fin, 1, 2}}}},
    {"PianoDo", "objClavaDoPiano", "clavedo", 7, {3, 5, 7, 9, 11},
     {{{Iz, 2, 6}, {Ce, 2, 2}, {De, 3, 1}, {Iz, 4, 2}, {Ce, 3, 3}, {CB, 5, 2}, {Ce, 4, 4}, {CB, 6, 3}, {Ce, 5, 5},
       {De, 7, 2}, {Iz, 1, 3}, {Ce, 1, 6}, {CB, 2, 4}, {Ce, 2, 7}, {De, 3, 3}, {Iz, 4, 4}, {Ce, 3, 8}, {CB, 5, 5},
       {Ce, 4, 12}, {De, 6, 6}}}},
};

rt::Placement staff_slot(const PianoRoom& room, int step) {
  int line = 0;
  for (int s : room.line_steps) line |= s == step ? 1 : 0;
  return rt::place<PianoStaffSlot>(kSlotType, layout::kStaffX, layout::slot_y(step), [step, line](PianoStaffSlot& s) {
    s.N = step;
    s.l = line;
  });
}

rt::Placement key(const KeyPlace& k, const PianoClef& reading, double x) {
  if (k.type == Fin)
    return rt::place<EndKey>(k.type, x, layout::kKeysY, [k, &reading](EndKey& e) {
      e.ID = k.N;
      e.T = k.T;
      e.reading = &reading;
    });
  return rt::place<PianoKey>(k.type, x, layout::kKeysY, [k, &reading](PianoKey& p) {
    p.T = k.T;
    p.N = k.N;
    p.reading = &reading;
  });
}

// White keys side by side from the left; each black key over the joint of the white keys beside it.
// The black keys are made first, so a press on one reaches it before the white keys beneath.
void add_keyboard(const PianoRoom& room, std::vector<rt::Placement>& out) {
  using namespace layout;
  const PianoClef& reading = piano_clef(room.clef_flag);
  std::vector<rt::Placement> whites;
  for (const KeyPlace& k : room.keys) {
    const double joint = kKeysX + kWhiteWidth * double(whites.size());
    if (k.type == Ce)
      out.push_back(key(k, reading, joint - (kBlackWidth - 1) / 2 + kBlackLabelInset));
    else
      whites.push_back(key(k, reading, joint));
  }
  out.insert(out.end(), whites.begin(), whites.end());
}

rt::RoomDef make_room(const PianoRoom& room) {
  rt::RoomDef r;
  r.name = room.name;
  r.background = kBackground;
  const double clef_y = layout::slot_y(room.clef_line_step) + layout::kLineDy;
  r.placements.push_back({room.clef_object, layout::kStaffX + 14, clef_y, nullptr});
  for (int step = 1; step <= kSteps; ++step) r.placements.push_back(staff_slot(room, step));
  add_keyboard(room, r.placements);
  r.placements.push_back(menu_return_button(30, 340));
  r.placements.push_back({"objBemolSostenido", 800, 400, nullptr});
  r.placements.push_back({"objSostenido", 930, 400, nullptr});
  return r;
}

}  // namespace

void register_types(rt::Game& game) {
  register_staff_types(game);
  register_key_types(game);
  register_control_types(game);
}

std::vector<rt::RoomDef> piano_rooms() {
  std::vector<rt::RoomDef> rooms;
  for (const PianoRoom& room : kRooms) rooms.push_back(make_room(room));
  return rooms;
}

}  // namespace velmo::piano
