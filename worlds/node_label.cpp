#include "worlds/node_label.h"

#include <string>

#include "shell/draw.h"
#include "worlds/node_rule.h"

namespace velmo::worlds {

namespace {

// The white copy always lies at (x-6, y+48) and (x+18, y+48); the black copy 2 px to its right, and on
// some rows 2 px below it. The maximum text stands at a fixed place whatever the width of the score.
constexpr double kScoreDx = -4, kMaximumDx = 20, kNumberDy = 8, kWhiteDy = 48, kWhiteLeft = 2;

struct LabelRow {
  Series series;   // the bass rows serve the alto nodes too
  int last_level;  // from the previous row's last level + 1
  double number_dx;
  double black_dy;
};

constexpr LabelRow kRows[] = {
    {Series::Treble, 2, 15, 50}, {Series::Treble, 9, 15, 48},  {Series::Treble, 99, 10, 48},
    {Series::Treble, 113, 3, 48}, {Series::Bass, 9, 15, 48},   {Series::Bass, 99, 10, 48},
    {Series::Bass, 113, 3, 48},   {Series::Rhythm, 9, 15, 50}, {Series::Rhythm, 11, 8, 50},
};

const LabelRow& row_for(const NodeLevel& n) {
  const Series s = n.series() == Series::Alto ? Series::Bass : n.series();
  for (const LabelRow& r : kRows)
    if (r.series == s && n.level <= r.last_level) return r;
  return kRows[std::size(kRows) - 1];
}

void draw_label(rt::Canvas& c, const NodeLevel& n, double x, double y, SharedState& s) {
  const LabelRow& r = row_for(n);
  const std::string score = whole_number(level_score(s, n));
  const std::string maximum = "/" + std::to_string(points_tier(n));
  if (n.row->shadowed) c.set_colour(rt::kBlack);
  c.set_font("font0");
  c.text(x + r.number_dx, y + kNumberDy, std::to_string(n.level));
  c.set_font("font1");
  c.text(x + kScoreDx, y + r.black_dy, score);
  c.text(x + kMaximumDx, y + r.black_dy, maximum);
  if (!n.row->shadowed) return;
  c.set_colour(rt::kWhite);
  c.text(x + kScoreDx - kWhiteLeft, y + kWhiteDy, score);
  c.text(x + kMaximumDx - kWhiteLeft, y + kWhiteDy, maximum);
}

}  // namespace

void draw_node_label(rt::Canvas& c, int id, double x, double y, SharedState& s) {
  c.set_halign(rt::HAlign::Left);
  c.set_valign(rt::VAlign::Top);
  const std::optional<NodeLevel> n = node_level(id);
  const Series series = n ? n->series() : Series::Treble;
  // Treble labels come before the colour is reset, rhythm labels after it: the bass and alto labels rely
  // on that reset, and a rhythm node leaves its white behind.
  if (n && series == Series::Treble) draw_label(c, *n, x, y, s);
  c.set_colour(rt::kBlack);
  if (n && (series == Series::Bass || series == Series::Alto)) draw_label(c, *n, x, y, s);
  c.set_colour(rt::kBlack);
  if (n && series == Series::Rhythm) draw_label(c, *n, x, y, s);
}

}  // namespace velmo::worlds
