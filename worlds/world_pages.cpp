/*
 * Holds the fixed table from which the world rooms and their backdrops are built, and works out
 * where a node stands. The room builder walks a page's creation order and asks node_place for each
 * level, while the backdrop asks it again to draw the road, so nodes and road agree. Creation
 * order decides only when a node is made; its place follows from its level number alone.
 */
#include "worlds/world_pages.h"

#include <array>

namespace velmo::worlds {

namespace {

// Level numbers, not node IDs, so the treble and bass first pages can share this list; node_id
// adds the offset of the series.
constexpr int kOrderSolFa[] = {1,  2,  3,  4,  5,  6,  7,  25, 37, 24, 13, 38, 23, 49, 26, 51, 36, 12, 39,
                               52, 22, 11, 15, 14, 8,  16, 18, 50, 9,  17, 19, 10, 21, 20, 27, 40, 53, 28,
                               41, 54, 29, 42, 55, 30, 43, 56, 31, 32, 33, 34, 35, 44, 45, 46, 47, 48};
constexpr int kOrderDo[] = {56, 1,  2,  3,  4,  5,  6,  24, 36, 23, 12, 37, 22, 48, 25, 50, 35, 11, 38,
                            51, 21, 10, 14, 13, 7,  15, 17, 49, 8,  16, 18, 9,  20, 19, 26, 39, 52, 27,
                            40, 53, 28, 41, 54, 29, 42, 55, 30, 31, 32, 33, 34, 43, 44, 45, 46, 47};
constexpr int kOrderSol2[] = {76, 89, 77,  101, 100, 102, 88, 75, 62, 87,  78,  90,  63, 103, 64,
                              65, 66, 79,  91,  104, 67,  80, 92, 105, 68, 81,  93,  106, 69, 113,
                              94, 107, 57, 58,  59,  60,  61, 70, 71,  82, 83,  95,  96,  108, 109,
                              72, 73, 84,  85,  97,  98,  110, 111, 74, 86, 99,  112};
// The same levels as kOrderSol2 in a different sequence, so the second pages cannot share one list
// as the first pages do.
constexpr int kOrderFa2[] = {75, 88, 76,  100, 99,  101, 87, 74, 62, 86,  77,  89,  63, 102, 64,
                             65, 66, 78,  90,  103, 67,  79, 91, 104, 68, 80,  92,  105, 69, 112,
                             93, 106, 57, 58,  59,  60,  61, 113, 70, 81, 82,  94,  95,  107, 108,
                             71, 72, 83,  84,  96,  97,  109, 110, 73, 85, 98,  111};
constexpr int kOrderDo2[] = {75, 88, 76,  100, 99,  101, 87, 74, 61, 86,  77,  89,  62, 102, 63,
                             64, 65, 78,  90,  103, 66,  79, 91, 104, 67, 80,  92,  105, 68, 112,
                             93, 106, 113, 57, 58,  59,  60, 69, 70, 81,  82,  94,  95,  107, 108,
                             71, 72, 83,  84,  96,  97,  109, 110, 73, 85, 98,  111};
constexpr int kOrderRitmica[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// Ten nodes a row, six rows above the band of buttons; the turns of the path run in the side margins.
constexpr PathLayout kClefPath = {10, 53, 32, 96, 104};
// Eleven lessons in two roomy rows.
constexpr PathLayout kRhythmPath = {6, 110, 210, 150, 220};

// Each creation order must list every level from first_level to last_level once: the road is drawn
// over that whole range, but only listed levels get a node.
constexpr std::array<WorldPage, 7> kPages = {{
    {Series::Treble, 0, 1, 56, kOrderSolFa, true, WayBack::Atras, &kClefPath, "objFondoMundosSol",
     "sprFondoMundosSol", "sprMundoClaveSol", "Clave de Sol", "Niveles 1 a 56"},
    {Series::Treble, 1, 57, 113, kOrderSol2, false, WayBack::Atras, &kClefPath,
     "objFondoMundosSol2", "sprFondoMundosSol", "sprMundoClaveSol", "Clave de Sol", "Niveles 57 a 113"},
    {Series::Bass, 0, 1, 56, kOrderSolFa, true, WayBack::Menu, &kClefPath, "objFondoMundosFa",
     "sprFondoMundosFa", "sprMundoClaveFa", "Clave de Fa", "Niveles 1 a 56"},
    {Series::Bass, 1, 57, 113, kOrderFa2, false, WayBack::Atras, &kClefPath, "objFondoMundosFa2",
     "sprFondoMundosFa", "sprMundoClaveFa", "Clave de Fa", "Niveles 57 a 113"},
    {Series::Alto, 0, 1, 56, kOrderDo, true, WayBack::Menu, &kClefPath, "objFondoMundosDo",
     "sprFondoMundosDo", "sprMundoClaveDo", "Clave de Do", "Niveles 1 a 56"},
    {Series::Alto, 1, 57, 113, kOrderDo2, false, WayBack::Atras, &kClefPath, "objFondoMundosDo2",
     "sprFondoMundosDo", "sprMundoClaveDo", "Clave de Do", "Niveles 57 a 113"},
    {Series::Rhythm, 0, 1, 11, kOrderRitmica, false, WayBack::Menu, &kRhythmPath,
     "objFondoMundoRitmica", "sprFondoMundoRitmica", "sprMundoClaveRitmica", "Rítmica", "Lecciones 1 a 11"},
}};

}  // namespace

// The span views static storage, so the references to its pages that backdrops and their factories
// keep stay valid.
std::span<const WorldPage> world_pages() { return kPages; }

const char* page_room(const WorldPage& page) { return series(page.series).world_pages[page.page]; }

// The level is not checked against the page, so callers must pass one between first_level and
// last_level.
std::pair<double, double> node_place(const WorldPage& page, int level) {
  const PathLayout& l = *page.layout;
  const int i = level - page.first_level;
  const int row = i / l.per_row;
  const int along = i % l.per_row;
  // Odd rows are mirrored, which puts a row's first node right below the previous row's last: on
  // the first treble page level 10 stands at (917, 32) and level 11, with along 0 and column 9, at
  // (917, 136).
  const int column = row % 2 == 0 ? along : l.per_row - 1 - along;
  return {l.x0 + column * l.dx, l.y0 + row * l.dy};
}

}  // namespace velmo::worlds
