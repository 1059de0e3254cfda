#pragma once
// The game's shared state: its globals, one field each, named as the game names them.
// A family (sol1..sol113) is an array indexed by the level number; index 0 is unused.
#include <array>
#include <string>

namespace velmo {

constexpr int kLevels = 113;
constexpr int kLessons = 11;
constexpr int kNameSlots = 10;  // letters of the player's name

struct SharedState {
  // Avatar part choices, 1 to 5.
  double cara = 1, ojos = 1, nariz = 1, boca = 1, pelo = 1, accesorio = 1, orejas = 1;
  double control = 0;                  // name cursor
  std::array<std::string, kNameSlots> Nombre;  // "" is an empty slot
  double clavesol = 0, clavefa = 0, clavedo = 0;
  double alteracion = 1;
  double ganar = 1;
  double nivel = 1, nivelF = 1, nivelC = 1;
  double scoretotal = 0;
  double marcador = 0;
  std::array<double, kLevels + 1> sol{};
  std::array<double, kLevels + 1> Fa{};
  std::array<double, kLevels + 1> do_{};  // "do1".."do113"; `do` is a C++ keyword
  double contador = 0;
  double correcto = 0;
  double nivelR = 1;
  std::array<double, kLessons + 1> rit{};

  // Set first by the level controllers (and by the hit zone in a lesson); no default of their own.
  double swich = 0;
  double C0 = 0, A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, G = 0;
  double D1 = 0, E1 = 0, F1 = 0, G1 = 0, A1 = 0, B1 = 0;
};

}  // namespace velmo
