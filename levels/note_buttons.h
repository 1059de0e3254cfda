#pragma once
// The nine note-name buttons (objDo, objDoC, objRe, objMi, objFa, objSol, objLa, objSi, objSiF): the first
// press while answering is open judges the note on the staff.
#include <array>

#include "levels/note_flags.h"
#include "runtime/instance.h"

namespace velmo::levels {

struct NoteButtonRow {
  const char* type;
  const char* label;
  double label_dx;  // the label's top-left corner is (x + label_dx, y + 20)
  FlagSet accepts;
  const char* sprite;
};
const std::array<NoteButtonRow, 9>& note_button_rows();

class NoteButton : public rt::Instance {
 public:
  static constexpr double kPressedScale = 0.8;

  explicit NoteButton(const NoteButtonRow& row) : row_(row) {}
  const NoteButtonRow& row() const { return row_; }

  void on_create() override;
  void on_press() override;
  void on_release() override;
  void on_draw() override;

 private:
  void judge();
  const NoteButtonRow& row_;
};

}  // namespace velmo::levels
