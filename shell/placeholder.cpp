#include "shell/placeholder.h"

#include "shell/draw.h"

namespace velmo {

void PlaceholderLabel::on_draw() {
  rt::Canvas& c = canvas();
  c.set_font("fontNota");
  c.set_halign(rt::HAlign::Center);
  c.set_valign(rt::VAlign::Middle);
  shadowed_text(c, x, y, text, 2, 2);
}

rt::Placement placeholder_label(const std::string& text, double x, double y) {
  return {"objRotuloTemporal", x, y, [text](rt::Instance& i) {
            if (auto* l = dynamic_cast<PlaceholderLabel*>(&i)) l->text = text;
          }};
}

}  // namespace velmo
