#pragma once
// Stand-ins for screens that later work fills: a heading that says which room this is.
#include <string>

#include "runtime/game.h"

namespace velmo {

// objRotuloTemporal: a shadowed heading centred on its position.
class PlaceholderLabel : public rt::Instance {
 public:
  std::string text;
  void on_draw() override;
};

rt::Placement placeholder_label(const std::string& text, double x = 512, double y = 120);

}  // namespace velmo
