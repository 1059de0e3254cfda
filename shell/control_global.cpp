#include "shell/control_global.h"

#include "runtime/game.h"
#include "shell/context.h"

namespace velmo {

void ControlGlobal::on_create() {
  persistent = true;
  shared(*this) = SharedState{};  // the struct's initialisers are the defaults, in the order they are set
}

void ControlGlobal::on_room_start() { game().create("objEfecto", 0, 0); }

// Created in the room being left, so it goes with that room before it is drawn.
void ControlGlobal::on_room_end() { game().create("objEfecto", 0, 0); }

void Efecto::on_create() {
  depth = kDepth;
  Fuerza = 1;
}

void Efecto::on_step() {
  // Ten subtractions of 0.1 leave a rounding remainder above 0; it counts as 0.
  constexpr double kRounding = 1e-9;
  if (Fuerza <= kRounding) {
    destroy();
    return;
  }
  Fuerza -= 0.1;
}

void Efecto::on_draw() {
  rt::Canvas& c = canvas();
  c.set_alpha(Fuerza);
  c.set_colour(rt::kBlack);
  c.rect(0, 0, game().room().width, game().room().height);
  c.set_alpha(1);
}

}  // namespace velmo
