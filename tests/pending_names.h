#pragma once
// Types that the game already names (rooms place them, or code creates them) but that belong to work still
// to come. The name walk and the play tests accept these alone; the list empties as they are built.
#include <set>
#include <string>

namespace test {

inline const std::set<std::string> kPendingNames = {
    // The level overlay and the ads.
    "o_banner",
    "objNoFondoMundo",
    "objPausa",
    "objMenusMundosSol",
    "objMenuMundosFa",
    "objMenuMundosDo",
    // The results screens and their buttons.
    "objResultado",
    "objResultadoF",
    "objResultadosC",
    "objResultadosRitmica",
    "objLevelSol",
    "objLevelFa",
    "objLevelDo",
    "objLevelRit",
    "objBotonVolverMenuSol",
    "objBotonVolverMenuFa",
    "objBotonVolverMenuDo",
    "objBotonVolverMenuRit",
    "objBotonResultadosSol",
    "objBotonResultadosFa",
    "objBotonResultadosDo",
    "objBotonResultadosRit",
};

}  // namespace test
