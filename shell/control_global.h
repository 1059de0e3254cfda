#pragma once
// The shared-state owner and the fade-in veil that every room starts under.
#include "runtime/instance.h"

namespace velmo {

// objControlGlobal: lives for the whole run; gives the shared state its defaults once, and veils every
// room at its start and end.
class ControlGlobal : public rt::Instance {
 public:
  void on_create() override;
  void on_room_start() override;
  void on_room_end() override;
};

// objEfecto: a black rectangle over the room that fades from opaque to clear in ten frames.
class Efecto : public rt::Instance {
 public:
  static constexpr int kDepth = -100000;  // over every other instance; the screen layer stays above
  double Fuerza = 1;

  void on_create() override;
  void on_step() override;
  void on_draw() override;
};

}  // namespace velmo
