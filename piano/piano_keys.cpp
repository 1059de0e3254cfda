/*
 * Turns pointer events on the piano keys into sound and into flags on the staff slots. A press
 * passes the overlap check and arms a one-frame timer; when that runs out, the key finds its row,
 * plays the sample for the room's clef and sets the note in the slots. A release passes the same
 * check and marks the notes of the key's whole class as released.
 */
#include "piano/piano_keys.h"

#include "piano/piano_staff.h"
#include "shell/context.h"

namespace velmo::piano {

namespace {

constexpr int kWhiteDepth = 20, kBlackDepth = 10;  // black keys lie over their white neighbours
constexpr const char* kWhiteNames[] = {"Do", "Re", "Mi", "Fa", "Sol", "La", "Si"};
constexpr const char* kSharpNames[] = {"Do", "Re", "Fa", "Sol", "La"};
constexpr const char* kFlatNames[] = {"Re", "Mi", "Sol", "La", "Si"};

// T counts from 1; anything outside 1..count, such as the default 0, gives an empty label.
const char* pick(const char* const* names, int count, int T) { return T >= 1 && T <= count ? names[T - 1] : ""; }

}  // namespace

void PianoKey::on_create() {
  set_sprite(class_.sprite);
  depth = class_.black ? kBlackDepth : kWhiteDepth;
}

// The member pointer selects the press or the release stamp, so the two events never use up each
// other's mark. True means the caller must drop the event.
bool PianoKey::black_key_took(long KeyStamps::* stamp) {
  if (class_.black) {
    stamps_.*stamp = game().frame_count();
    return false;
  }
  for (PianoKey* k : game().all_of<PianoKey>(kBlackKeyType)) {
    // The overlap test matters with several pointers: a black key pressed elsewhere in this frame
    // must not silence this white key.
    if (k->stamps_.*stamp != game().frame_count() || !k->overlaps(*this)) continue;
    k->stamps_.*stamp = -1;  // passed on once: a later event in this frame is this key's own
    return true;
  }
  return false;
}

void PianoKey::on_press() {
  if (black_key_took(&KeyStamps::pressed)) return;
  // A press while the timer is still running does not start it again, so the note sounds once.
  if (timer[kPressTimer] <= 0) timer[kPressTimer] = 1;
}

void PianoKey::on_timer(int index) {
  if (index != kPressTimer) return;
  const KeyRow* r = row();
  if (!r) return;
  // Without a room clef the first entry, the treble, picks the sample.
  game().mixer().play(note_sound(r->note, reading ? *reading : piano_clefs()[0]), 100, false);
  for_each_slot(game(), [n = int(r->note)](PianoStaffSlot& s) { s.note[n] = 1; });
}

void PianoKey::on_release() {
  if (black_key_took(&KeyStamps::released)) return;
  const std::vector<Note> notes = release_list(class_);
  for_each_slot(game(), [&notes](PianoStaffSlot& s) {
    for (Note n : notes) s.released[int(n)] = 1;
  });
}

const char* PianoKey::label() const {
  if (!class_.black) return pick(kWhiteNames, 7, T);
  // The same key has two names: T = 2 reads "Re" in sharp mode and "Mi" in flat mode.
  return pick(shared(*this).alteracion == 1 ? kSharpNames : kFlatNames, 5, T);
}

void PianoKey::on_draw() {
  draw_self();
  rt::Canvas& c = canvas();
  c.set_halign(rt::HAlign::Left);
  c.set_valign(rt::VAlign::Top);
  if (class_.black) {
    c.set_font("fontMarcador2");
    c.set_colour(rt::kWhite);
    c.text(x, y + 20, label());
    return;
  }
  c.set_font("fontMarcador");
  c.set_colour(rt::kBlack);
  // "Sol", the longest white name, starts 10 pixels further left.
  c.text(T == 5 ? x + 10 : x + 20, y + 150, label());
}

void EndKey::on_create() {
  PianoKey::on_create();
  image_speed = 0;
}

void EndKey::on_step() {
  if (ID == 1) image_index = 0;
  if (ID == 2) image_index = 1;
}

void register_key_types(rt::Game& game) {
  // Each key keeps a reference to its class, so the factory captures the table's element and not a
  // copy.
  for (const KeyClass& c : key_classes()) {
    if (c.end_key)
      game.register_type(c.type, [&c] { return std::make_unique<EndKey>(c); });
    else
      game.register_type(c.type, [&c] { return std::make_unique<PianoKey>(c); });
  }
}

}  // namespace velmo::piano
