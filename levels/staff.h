#pragma once
// objPentagrama, objPentagramaF, objPentaramaC: one strip of the staff each; the slot of the note shown
// piles up glyphs (objNota, objNota2, objNotaF, objNota2F, objNotaC, objNota2C) over itself.
#include <array>

#include "levels/clefs.h"
#include "runtime/instance.h"

namespace velmo::levels {

class StaffSlot : public rt::Instance {
 public:
  static constexpr int kRemovalTimer = 0;
  static constexpr int kSetupTimer = 1;
  static constexpr int kDepth = 50;

  explicit StaffSlot(const Clef& c) : clef_(c) {}
  const Clef& clef() const { return clef_; }

  // Set by the room right after creation.
  int l = 0;
  std::array<int, kPositions> llave{};  // llave1..llave13
  int linea = 0;
  std::array<int, kPositions> position{};  // the position flags, by staff row (Do0, Re, Mi, ... in the treble)
  long newest_glyph = 0;  // id of the glyph on top of this slot's pile

  void on_create() override;
  void on_timer(int index) override;
  void on_step() override;
  void on_draw() override;

 private:
  void set_up();
  void remove_glyphs();
  const Clef& clef_;
  const rt::SpriteInfo* with_line_ = nullptr;
  const rt::SpriteInfo* without_line_ = nullptr;
};

class NoteGlyph : public rt::Instance {
 public:
  static constexpr int kDepth = 40;

  NoteGlyph(const Clef& c, GlyphKind k) : clef_(c), kind_(k) {}
  const StaffSlot* slot = nullptr;  // the slot that made it; it lives as long as the room

  void on_create() override;
  void on_step() override;
  void on_draw() override;

 private:
  void follow_answer();
  void draw_hints();
  const Clef& clef_;
  GlyphKind kind_;
};

// The type name of a clef's glyph of that kind.
const char* glyph_type(const Clef& c, GlyphKind k);

}  // namespace velmo::levels
