#pragma once
// What scrolls through a lesson: the notes objNegra, objCorchea, objCorchea1, objCorchea2, the rests
// objSilencioNegra, objSilencioCorchea, the bar line objLineacompas; and the two fixed areas on their
// way, the arming zone objZonaArmado and the end line objLineaFin.
#include <array>

#include "runtime/instance.h"

namespace velmo::rhythm {

inline constexpr const char* kArmingZone = "objZonaArmado";
inline constexpr const char* kEndLine = "objLineaFin";
inline constexpr const char* kHitZone = "objConfirmacion";

// How a symbol looks: a head or rest glyph, and for notes a stem with a flag or a beam. An eighth of a
// pair draws its own half of the beam while its partner stands half a beat away, and the flag of a lone
// eighth otherwise, so it reads as an eighth before its partner comes and after it has gone.
struct SymbolRow {
  const char* type;
  bool rest;
  const char* glyph;  // also its collision shape
  bool stem;
  const char* flag;     // null: none
  const char* partner;  // the other eighth of its pair; null: none
  int partner_side;     // +1: the partner follows to the right; -1: it goes ahead, to the left
};
const std::array<SymbolRow, 6>& symbol_rows();

// Starts an object on its way left at the lessons' speed.
void set_moving(rt::Instance& i);

class RhythmSymbol : public rt::Instance {
 public:
  explicit RhythmSymbol(const SymbolRow& row) : row_(row) {}
  const SymbolRow& row() const { return row_; }
  bool is_rest() const { return row_.rest; }
  int activador = 1;  // a note: not yet armed; a rest: may still earn its point

  void on_create() override;
  void on_contact(rt::Instance& other) override;
  void on_draw() override;

 private:
  void arm();
  void reach_end();
  bool partner_present() const;

  const SymbolRow& row_;
};

// objLineacompas: closes a bar; it is removed at the end line, uncounted.
class BarLine : public rt::Instance {
 public:
  void on_create() override;
  void on_contact(rt::Instance& other) override;
};

// objZonaArmado, objLineaFin: fixed areas with a shape and no behaviour; they show nothing.
class FixedArea : public rt::Instance {
 public:
  explicit FixedArea(const char* sprite) : sprite_(sprite) {}
  void on_create() override;

 private:
  const char* sprite_;
};

}  // namespace velmo::rhythm
