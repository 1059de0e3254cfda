#pragma once
// PianoSol, PianoFa, PianoDo: a twelve-step staff over a 20-key keyboard, the last rooms of the order.
#include <vector>

#include "runtime/game.h"

namespace velmo::piano {

namespace layout {
constexpr double kStaffX = 232;
constexpr double kTopSlotY = 130, kStepDy = 15;  // 15 px a step puts a note at y-25 on the step above
constexpr double slot_y(int step) { return kTopSlotY + kStepDy * (12 - step); }
constexpr double kLineDy = 4;  // a strip's line lies this far below its slot
constexpr double kKeysX = 80, kKeysY = 500;
// The black key is an odd 45 px wide, so it stands centred on the joint's own pixel column.
constexpr double kWhiteWidth = 72, kBlackWidth = 45;
constexpr double kBlackLabelInset = 4;  // the black key's label point lies this far inside its left edge
}  // namespace layout

void register_types(rt::Game& game);
std::vector<rt::RoomDef> piano_rooms();

}  // namespace velmo::piano
