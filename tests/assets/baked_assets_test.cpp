// The build's own bake: the manifest the game loads, and the files it names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/sprites.h"
#include "tests/assets/asset_files.h"

namespace {

namespace fs = std::filesystem;
using test_assets::png_size;
using test_assets::read_sound;

class BakedAssets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { loaded_ = manifest_.load(std::string(VELMO_ASSET_DIR) + "/manifest.txt"); }
  static rt::AssetManifest manifest_;
  static bool loaded_;
};

rt::AssetManifest BakedAssets::manifest_;
bool BakedAssets::loaded_ = false;

TEST_F(BakedAssets, TheSampleSpriteHasItsStripOriginAndOpaqueBox) {
  ASSERT_TRUE(loaded_);
  const rt::SpriteInfo* s = manifest_.sprite("sprEngineTest");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->frames, 2);
  EXPECT_EQ(s->width, 48);
  EXPECT_EQ(s->height, 40);
  EXPECT_DOUBLE_EQ(s->xorig, 24);
  EXPECT_DOUBLE_EQ(s->yorig, 20);
  // The union of both frames' shapes: frame 1 from x 4, frame 2 up to x 39 and from y 2.
  EXPECT_DOUBLE_EQ(s->bbox.left, 4);
  EXPECT_DOUBLE_EQ(s->bbox.top, 2);
  EXPECT_DOUBLE_EQ(s->bbox.right, 39);
  EXPECT_DOUBLE_EQ(s->bbox.bottom, 29);
  const auto png = png_size(s->file);
  EXPECT_EQ(png.width, 96);
  EXPECT_EQ(png.height, 40);
}

TEST_F(BakedAssets, TheSampleClefGlyphSitsOnItsOwnOrigin) {
  ASSERT_TRUE(loaded_);
  const rt::SpriteInfo* s = manifest_.sprite("sprEngineTestClave");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(png_size(s->file).height, s->height);
  // At an em of 64 px a staff space is 16 px; the G clef spans about seven and a half.
  EXPECT_NEAR(s->height, 7.5 * 16, 12);
  // Its reference point is on the G line, in the lower half of the clef.
  EXPECT_GT(s->yorig, s->height * 0.5);
  EXPECT_LT(s->yorig, s->height * 0.8);
}

TEST_F(BakedAssets, FontsPointAtInstalledFiles) {
  ASSERT_TRUE(loaded_);
  ASSERT_FALSE(manifest_.fonts().empty());
  ASSERT_NE(manifest_.font("fontBotones"), nullptr);
  for (const auto& [name, font] : manifest_.fonts()) {
    EXPECT_TRUE(fs::is_regular_file(font.file)) << name << " " << font.file;
    EXPECT_GT(font.size, 0) << name;
  }
}

TEST_F(BakedAssets, TheSampleSoundLastsItsNotesPlusItsTail) {
  ASSERT_TRUE(loaded_);
  const rt::SoundInfo* s = manifest_.sound("sndEngineTest");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->length_ms, 2500);  // four eighths and a half note at 120, then half a second
  const auto sound = read_sound(s->file);
  ASSERT_TRUE(sound.ok);
  EXPECT_EQ(sound.rate, 44100);
  EXPECT_EQ(sound.left.size(), 110250u);
}

// Every asset of every folder: its file is there and agrees with its manifest line.
TEST_F(BakedAssets, EveryListedFileExistsAndMatchesItsLine) {
  ASSERT_TRUE(loaded_);
  for (const auto& [name, s] : manifest_.sprites()) {
    const auto png = png_size(s.file);
    EXPECT_EQ(png.width, s.width * s.frames) << name;
    EXPECT_EQ(png.height, s.height) << name;
    EXPECT_LE(s.bbox.left, s.bbox.right) << name;
    EXPECT_LE(s.bbox.top, s.bbox.bottom) << name;
    EXPECT_LT(s.bbox.right, s.width) << name;
    EXPECT_LT(s.bbox.bottom, s.height) << name;
  }
  for (const auto& [name, s] : manifest_.sounds()) {
    const auto sound = read_sound(s.file);
    ASSERT_TRUE(sound.ok) << name;
    EXPECT_EQ(sound.rate, 44100) << name;
    EXPECT_NEAR(sound.length_ms(), s.length_ms, 1) << name;
    EXPECT_GT(s.length_ms, 0) << name;
  }
}

}  // namespace
