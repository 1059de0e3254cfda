/*
 * Checks a part's stored choice and builds the numbered names of its figures.
 */
#include "profile/avatar_parts.h"

namespace velmo::profile {

int choice_of(const SharedState& s, const AvatarPart& part) {
  // The global is a double: 3.0 gives 3, while 2.5 or 7 gives 0.
  const double v = s.*part.choice;
  for (int k = 1; k <= kChoices; ++k)
    if (v == k) return k;
  return 0;
}

std::string figure_type(const AvatarPart& part, int choice) { return part.figure + std::to_string(choice); }

std::string figure_sprite(const AvatarPart& part, int choice) {
  return part.figure_sprite + std::to_string(choice);
}

}  // namespace velmo::profile
