/*
 * Works back from where a glyph's head must land to where its slot stands.
 */
#include "levels/layout.h"

namespace velmo::levels::layout {

double head_dy(Series s, GlyphKind k) {
  if (k == GlyphKind::Ledger) return 24;
  return s == Series::Bass ? 24 : 14;
}

// Treble E4 is row 2: 490 + 10 - 14 = 486, with its line at 490.
double slot_y(const Clef& c, int row) {
  const StaffRow& r = c.staff[row];
  return position_y(row) - r.dy - head_dy(c.series, r.glyph);
}

double clef_reference_y(const Clef& c) {
  static constexpr int kReferenceRow[] = {4, 8, 6};  // by series
  return position_y(kReferenceRow[int(c.series)]);
}

}  // namespace velmo::levels::layout
