#pragma once
// The avatar wherever it stands: seven part placeholders, each of which turns into the figure of its
// part's current choice as it is created.
#include <vector>

#include "profile/avatar_parts.h"
#include "runtime/game.h"

namespace velmo::profile {

// objChargerCara, objChargerOjos, objCargerOrejas, ...: stays a placeholder, showing its own art, only
// when its part holds none of 1 to 5.
class PartPlaceholder : public rt::Instance {
 public:
  explicit PartPlaceholder(const AvatarPart& part) : part_(part) {}
  void on_create() override;

 private:
  const AvatarPart& part_;
};

// objCara1..objCara5, objOjos1..objOjos5, ...: the part's art; a few of them animate.
class PartFigure : public rt::Instance {
 public:
  PartFigure(const AvatarPart& part, int choice) : part_(part), choice_(choice) {}
  void on_create() override;

 private:
  const AvatarPart& part_;
  int choice_;
};

// The animation speed a figure starts with, in frames of its art per step; 0 for a still figure.
double figure_speed(const std::string& figure_type);

void register_avatar_figure_types(rt::Game& game);

// The seven placeholders of one avatar, every part at (x, y): the figures share one head-sized canvas
// centred there (240 by 240 pixels).
std::vector<rt::Placement> avatar_placements(double x, double y);

}  // namespace velmo::profile
