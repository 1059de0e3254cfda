#pragma once
// The ad controller. For now it only stands for the whole run; the ad set-up comes with the ads.
#include "runtime/instance.h"

namespace velmo {

// o_control
class AdControl : public rt::Instance {
 public:
  void on_create() override { persistent = true; }
  void on_draw() override {}
};

}  // namespace velmo
