#include "profile/avatar_figures.h"

#include "shell/context.h"

namespace velmo::profile {

namespace {
struct FigureSpeed {
  const char* figure;
  double speed;
};
constexpr FigureSpeed kFigureSpeeds[] = {
    {"objOjos1", 0.08}, {"objOjos3", 0.03}, {"objOrejas1", 0.02}, {"objOrejas3", 0.05}, {"objNariz5", 0.01},
};
// A part left without a figure shows its mark in front of all the others, wherever its figure would lie.
constexpr int kPlaceholderDepth = 5;
}  // namespace

void PartPlaceholder::on_create() {
  depth = kPlaceholderDepth;
  set_sprite(part_.placeholder_sprite);
  // Read once: a later change of the choice leaves the figure as it was made.
  if (int k = choice_of(shared(*this), part_)) game().change_type(*this, figure_type(part_, k));
}

void PartFigure::on_create() {
  depth = part_.depth;
  set_sprite(figure_sprite(part_, choice_));
  image_speed = figure_speed(type_name());
}

double figure_speed(const std::string& figure_type) {
  for (const FigureSpeed& f : kFigureSpeeds)
    if (figure_type == f.figure) return f.speed;
  return 0;
}

void register_avatar_figure_types(rt::Game& game) {
  for (const AvatarPart& p : kAvatarParts) {
    game.register_type(p.placeholder, [&p] { return std::make_unique<PartPlaceholder>(p); });
    for (int k = 1; k <= kChoices; ++k)
      game.register_type(figure_type(p, k), [&p, k] { return std::make_unique<PartFigure>(p, k); });
  }
}

std::vector<rt::Placement> avatar_placements(double x, double y) {
  std::vector<rt::Placement> v;
  for (const AvatarPart& p : kAvatarParts) v.push_back({p.placeholder, x, y, nullptr});
  return v;
}

}  // namespace velmo::profile
