// The avatar's art as baked: every part of every choice is there, shares the head's canvas and origin,
// and stays inside it, so any combination lines up and nothing is cut off.
#include <gtest/gtest.h>

#include "profile/avatar_parts.h"
#include "tests/harness.h"

namespace {

using velmo::profile::AvatarPart;
using velmo::profile::kAvatarParts;

struct Art {
  std::string sprite;
  int frames;  // 0: any number
};

std::vector<Art> avatar_art() {
  std::vector<Art> v;
  for (const AvatarPart& p : kAvatarParts) {
    for (int k = 1; k <= velmo::profile::kChoices; ++k) v.push_back({velmo::profile::figure_sprite(p, k), 0});
    v.push_back({p.placeholder_sprite, 1});
    v.push_back({p.preview_sprite, 6});  // frame 0 and the five choices
  }
  return v;
}

TEST(AvatarArt, EveryPartStandsOnTheHeadsCentreAndInsideItsFrame) {
  const rt::SpriteInfo* head = test::baked_assets().sprite("sprFiguraCara1");
  ASSERT_NE(head, nullptr);
  for (const Art& a : avatar_art()) {
    SCOPED_TRACE(a.sprite);
    const rt::SpriteInfo* s = test::baked_assets().sprite(a.sprite);
    ASSERT_NE(s, nullptr);
    if (a.frames) {
      EXPECT_EQ(s->frames, a.frames);
    }
    EXPECT_GT(s->bbox.left, 0);
    EXPECT_GT(s->bbox.top, 0);
    EXPECT_LT(s->bbox.right, s->width - 1);
    EXPECT_LT(s->bbox.bottom, s->height - 1);
    if (a.sprite.rfind("sprFigura", 0) == 0 || a.sprite.rfind("sprCharger", 0) == 0) {
      EXPECT_EQ(s->width, head->width);
      EXPECT_EQ(s->height, head->height);
      EXPECT_EQ(s->xorig, head->xorig);
      EXPECT_EQ(s->yorig, head->yorig);
    }
  }
}

// A tile shows frame ID of its strip: with fewer than six frames a choice would show another one's art.
TEST(AvatarArt, EveryRowHasATileForEachChoice) {
  for (const AvatarPart& p : kAvatarParts) {
    const rt::SpriteInfo* s = test::baked_assets().sprite(p.button_sprite);
    ASSERT_NE(s, nullptr) << p.button_sprite;
    EXPECT_EQ(s->frames, 6) << p.button_sprite;
    EXPECT_GE(s->width, 56) << p.button_sprite;
  }
}

}  // namespace
