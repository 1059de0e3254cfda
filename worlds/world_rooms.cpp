#include "worlds/world_rooms.h"

#include "shell/buttons.h"
#include "shell/placeholder.h"

namespace velmo::worlds {

namespace {
constexpr rt::Colour kMapGreen = rt::make_colour(150, 215, 120);

rt::RoomDef page(const std::string& name, const std::string& title, std::vector<rt::Placement> ways) {
  rt::RoomDef r;
  r.name = name;
  r.background = kMapGreen;
  r.placements.push_back(placeholder_label(title));
  for (rt::Placement& p : ways) r.placements.push_back(std::move(p));
  return r;
}

// "ATRAS" from page 1 of Fa and Do would open the previous world's page 2, so "MENU" leads back instead.
rt::Placement to_seleccion() { return menu_return_button(30, 618); }
rt::Placement atras() { return back_button(30, 618); }
rt::Placement seguir() { return forward_button(754, 618, 2); }  // a page's last placement
}  // namespace

void register_types(rt::Game&) {}

std::vector<rt::RoomDef> world_rooms() {
  return {
      page("MundosSol", "Clave de Sol: niveles 1 a 56", {atras(), seguir()}),
      page("MundosSol2", "Clave de Sol: niveles 57 a 113", {atras()}),
      page("MundosFa", "Clave de Fa: niveles 1 a 56", {to_seleccion(), seguir()}),
      page("MundosFa2", "Clave de Fa: niveles 57 a 113", {atras()}),
      page("MundosDo", "Clave de Do: niveles 1 a 56", {to_seleccion(), seguir()}),
      page("MundosDo2", "Clave de Do: niveles 57 a 113", {atras()}),
      page("MundoRitmica", "Ritmica: lecciones 1 a 11", {to_seleccion()}),
  };
}

}  // namespace velmo::worlds
