// The baker on scratch source trees: sprites, glyphs, sounds, what it rebakes, and what it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets/baker/bake.h"
#include "assets/baker/images.h"
#include "runtime/sprites.h"
#include "tests/assets/asset_files.h"

namespace {

namespace fs = std::filesystem;
using test_assets::png_size;
using test_assets::read_sound;
using test_assets::TempDir;

// Two 30x20 frames; pixel-aligned rectangles make the opaque box exact.
constexpr const char* kTwoFrames =
    "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='20'>"
    "<rect x='5' y='8' width='10' height='4' fill='#000'/>"
    "<rect x='33' y='2' width='20' height='6' fill='#f00'/></svg>";
constexpr const char* kEmpty = "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='12'></svg>";
constexpr const char* kSquare =
    "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' height='10'/></svg>";

// Sources and output share one scratch folder, so a second bake with the same TempDir finds the
// first one's results, which the rebake test relies on.
bake::BakeOptions options_for(const TempDir& dir) {
  bake::BakeOptions o;
  o.source_dir = dir.path() / "src";
  o.out_dir = dir.path() / "out";
  o.soundfont = bake::configured_soundfont();
  o.emmentaler = bake::configured_emmentaler();
  o.jobs = 4;
  return o;
}

// Loads the manifest afresh from disk at each call, so after another bake the caller sees the new
// state. A failed load marks the test as failed but still returns, so callers check a looked-up
// pointer before using it.
rt::AssetManifest manifest_of(const TempDir& dir) {
  rt::AssetManifest m;
  EXPECT_TRUE(m.load((dir.path() / "out" / "manifest.txt").string()));
  return m;
}

std::string all_errors(const bake::BakeReport& r) {
  std::string s;
  for (const auto& e : r.errors) s += e + "\n";
  return s;
}

// sprites.txt gives a strip its frame count and origin, and the frame width follows from the
// picture: 60 px over 2 frames is 30. The box is measured within a frame and merged over both, so
// one box serves the whole sprite.
TEST(BakeSprites, StripsGetFramesOriginAndTheUnionOfOpaquePixels) {
  TempDir dir;
  dir.write("src/art/a/sprDos.svg", kTwoFrames);
  dir.write("src/art/a/sprVacio.svg", kEmpty);
  dir.write("src/art/a/sprites.txt", "# NAME FRAMES XORIG YORIG\nsprDos 2 15 10.5\n");
  const auto report = bake::bake_all(options_for(dir));
  ASSERT_TRUE(report.ok()) << all_errors(report);
  const auto m = manifest_of(dir);

  const rt::SpriteInfo* two = m.sprite("sprDos");
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->frames, 2);
  EXPECT_EQ(two->width, 30);
  EXPECT_EQ(two->height, 20);
  EXPECT_DOUBLE_EQ(two->xorig, 15);
  EXPECT_DOUBLE_EQ(two->yorig, 10.5);
  EXPECT_DOUBLE_EQ(two->bbox.left, 3);  // frame 2's rectangle starts 3 px into its frame
  EXPECT_DOUBLE_EQ(two->bbox.top, 2);
  // Edges are the last inked pixel, not one past it. Frame 2's rectangle ends at 33 + 20 - 1 = 52,
  // which is 22 within its frame; the bottom comes from frame 1, 8 + 4 - 1 = 11.
  EXPECT_DOUBLE_EQ(two->bbox.right, 22);
  EXPECT_DOUBLE_EQ(two->bbox.bottom, 11);
  EXPECT_EQ(png_size(two->file).width, 60);

  const rt::SpriteInfo* empty = m.sprite("sprVacio");  // no line: one frame at 0 0; no ink: the whole frame
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->frames, 1);
  EXPECT_DOUBLE_EQ(empty->xorig, 0);
  EXPECT_DOUBLE_EQ(empty->bbox.left, 0);
  EXPECT_DOUBLE_EQ(empty->bbox.top, 0);
  EXPECT_DOUBLE_EQ(empty->bbox.right, 29);
  EXPECT_DOUBLE_EQ(empty->bbox.bottom, 11);
}

// The last two columns place the origin in three ways: c is the middle of the picture, o is the
// glyph's own pen origin, and plain numbers are taken as pixels.
TEST(BakeSprites, GlyphsAreCroppedColouredAndPlacedByTheirOrigin) {
  TempDir dir;
  dir.write("src/art/a/glyphs.txt",
            "sprNegra noteheads.s2 40 ff0000 c c\n"
            "sprSol clefs.G 64 000000 o o\n"
            "sprFa clefs.F 64 000000 3 4\n");
  const auto report = bake::bake_all(options_for(dir));
  ASSERT_TRUE(report.ok()) << all_errors(report);
  const auto m = manifest_of(dir);

  const rt::SpriteInfo* head = m.sprite("sprNegra");
  ASSERT_NE(head, nullptr);
  // A notehead is about one staff space (em / 4 = 10 px) high; the margin leaves a clear edge.
  EXPECT_NEAR(head->bbox.bottom - head->bbox.top + 1, 10, 2);
  EXPECT_GT(head->bbox.top, 0);
  EXPECT_LT(head->bbox.bottom, head->height - 1);
  EXPECT_DOUBLE_EQ(head->xorig, head->width / 2.0);
  EXPECT_DOUBLE_EQ(head->yorig, head->height / 2.0);
  bake::Image img;
  ASSERT_TRUE(bake::load_png(head->file, img));
  // Pixels are stored row by row at four bytes each, so this points at the red byte of the middle
  // pixel, which lies inside the solid notehead.
  const std::uint8_t* centre = &img.rgba[((img.height / 2) * img.width + img.width / 2) * 4];
  EXPECT_EQ(centre[0], 255);
  EXPECT_EQ(centre[1], 0);
  EXPECT_EQ(centre[3], 255);

  const rt::SpriteInfo* clef = m.sprite("sprSol");
  ASSERT_NE(clef, nullptr);
  EXPECT_NEAR(clef->xorig, 2, 1);  // the pen starts at the clef's left edge
  EXPECT_GT(clef->yorig, clef->height / 2.0);
  const rt::SpriteInfo* fa = m.sprite("sprFa");
  ASSERT_NE(fa, nullptr);
  EXPECT_DOUBLE_EQ(fa->xorig, 3);
  EXPECT_DOUBLE_EQ(fa->yorig, 4);
}

// Pictures are written again in the layout fastest to decode: every pixel and its alpha come back as they were,
// whether the picture is opaque (written as RGB) or has clear and half-clear pixels.
TEST(BakeSprites, SavedPicturesLoadBackPixelForPixel) {
  TempDir dir;
  struct Case {
    const char* name;
    std::uint8_t alpha_at_odd_pixels;
  } cases[] = {{"opaque", 255}, {"half-clear", 128}, {"clear", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bake::Image img;
    img.width = 7, img.height = 5;  // odd sizes: rows are not a multiple of any word
    // Colours vary from pixel to pixel, so shifted rows or swapped channels would show up. The
    // products wrap to a byte: i = 7 gives 259, stored as 3. Colour under fully clear pixels is
    // compared too, so saving must not discard it.
    for (int i = 0; i < img.width * img.height; ++i)
      img.rgba.insert(img.rgba.end(), {std::uint8_t(i * 37), std::uint8_t(255 - i), std::uint8_t(i * 11),
                                       i % 2 ? c.alpha_at_odd_pixels : std::uint8_t(255)});
    const fs::path file = dir.path() / (std::string(c.name) + ".png");
    ASSERT_TRUE(bake::save_png(file, img));
    bake::Image back;
    ASSERT_TRUE(bake::load_png(file, back));
    EXPECT_EQ(back.width, img.width);
    EXPECT_EQ(back.height, img.height);
    EXPECT_EQ(back.rgba, img.rgba);
  }
  bake::Image one;
  one.width = one.height = 1;
  one.rgba = {1, 2, 3, 4};
  const fs::path nowhere = dir.path() / "no-such-folder" / "a.png";
  // Saving into a missing folder has to report failure and must not create the folder along the
  // way.
  EXPECT_FALSE(bake::save_png(nowhere, one));
  EXPECT_FALSE(fs::exists(nowhere.parent_path()));
}

// The steps build on one another in the same output folder, so their order matters: each count is
// measured against what the previous bake left behind.
TEST(BakeSprites, RebakesOnlyWhatChangedAndRemovesWhatIsGone) {
  TempDir dir;
  dir.write("src/art/a/sprA.svg", kSquare);
  dir.write("src/art/a/sprB.svg", kTwoFrames);
  dir.write("src/art/b/glyphs.txt", "sprC accidentals.sharp 40 000000 c c\n");
  auto opt = options_for(dir);
  auto r = bake::bake_all(opt);
  ASSERT_TRUE(r.ok()) << all_errors(r);
  EXPECT_EQ(r.baked, 3);

  r = bake::bake_all(opt);
  EXPECT_EQ(r.baked, 0);
  EXPECT_EQ(r.reused, 3);
  ASSERT_NE(manifest_of(dir).sprite("sprB"), nullptr);

  dir.write("src/art/a/sprites.txt", "sprB 2 0 0\n");  // a changed line counts as a change
  dir.write("src/art/a/sprA.svg", kEmpty);
  r = bake::bake_all(opt);
  // sprB counts through its new line alone, its picture being unchanged, and sprA through its new
  // picture. The glyph sprC is untouched and is not baked again.
  EXPECT_EQ(r.baked, 2);
  // The width shows that the new picture was really used: sprA went from the 10 px square to the
  // 30 px empty drawing.
  EXPECT_EQ(manifest_of(dir).sprite("sprA")->width, 30);
  EXPECT_EQ(manifest_of(dir).sprite("sprB")->frames, 2);

  fs::remove(dir.path() / "src/art/a/sprA.svg");
  r = bake::bake_all(opt);
  EXPECT_EQ(r.removed, 1);
  EXPECT_EQ(manifest_of(dir).sprite("sprA"), nullptr);
  EXPECT_FALSE(fs::exists(dir.path() / "out/art/sprA.png"));

  fs::remove(dir.path() / "out/art/sprB.png");  // a lost output is made again
  opt.jobs = 1;
  r = bake::bake_all(opt);
  // A count of 1 also shows that changing the number of jobs does not by itself make other outputs
  // stale.
  EXPECT_EQ(r.baked, 1);
  EXPECT_TRUE(fs::exists(dir.path() / "out/art/sprB.png"));

  opt.force = true;
  // Force bakes unchanged sources too. Two are left by now, sprB and the glyph sprC, since sprA
  // was removed.
  EXPECT_EQ(bake::bake_all(opt).baked, 2);
}

TEST(BakeErrors, ABadSourceNamesItsLineAndLeavesNoManifest) {
  const struct {
    const char* file;
    const char* text;
    const char* says;
  } cases[] = {
      {"art/a/sprites.txt", "sprOk two 0 0\n", "sprites.txt:1: FRAMES"},
      {"art/a/sprites.txt", "sprOk 1 0\n", "sprites.txt:1: expected"},
      {"art/a/sprites.txt", "\nsprFalta 1 0 0\n", "sprites.txt:2: no sprFalta.svg"},
      {"art/a/sprites.txt", "sprOk 7 0 0\n", "not a multiple of 7"},
      {"art/a/glyphs.txt", "sprX clefs.Q 40 000000 0 0\n", "glyphs.txt:1: no glyph 'clefs.Q'"},
      {"art/a/glyphs.txt", "sprX clefs.G 40 negro 0 0\n", "glyphs.txt:1: COLOUR_HEX"},
      {"art/a/glyphs.txt", "sprX clefs.G 40 000000 centre 0\n", "glyphs.txt:1: XORIG"},
      {"art/a/glyphs.txt", "sprOk clefs.G 40 000000 0 0\n", "already defined"},
      {"art/b/sprOk.svg", kSquare, "already defined"},
      {"art/a/spr-x.svg", kSquare, "a name is letters"},
      {"art/a/sprRoto.svg", "<svg", "rsvg-convert failed"},
      {"sound/a/sndMal.notes", "C4 1/4\nH4 1/4\n", "sndMal.notes:2: unknown command or note 'H4'"},
      {"fonts.txt", "fontX /no/such/font.ttf 20\n", "fonts.txt:1: no font file"},
      {"fonts.txt", "fontX /usr/share/fonts/truetype/andika/Andika-Bold.ttf big\n", "fonts.txt:1: SIZE"},
  };
  for (const auto& c : cases) {
    // A fresh folder for each case means that a manifest found afterwards could only come from
    // this bake, not from an earlier case.
    TempDir dir;
    dir.write("src/art/a/sprOk.svg", kTwoFrames);
    dir.write(std::string("src/") + c.file, c.text);
    const auto report = bake::bake_all(options_for(dir));
    EXPECT_FALSE(report.ok()) << c.file << ": " << c.text;
    EXPECT_NE(all_errors(report).find(c.says), std::string::npos) << "wanted " << c.says << ", got " << all_errors(report);
    EXPECT_FALSE(fs::exists(dir.path() / "out/manifest.txt")) << c.says;
  }
}

// Root mean square, a measure of loudness over the whole sound. Summing in double keeps the
// squares of long sounds from overflowing an int, and an empty sound gives 0 instead of a division
// by zero.
double rms(const std::vector<std::int16_t>& s) {
  double sum = 0;
  for (auto v : s) sum += double(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / s.size());
}

// The biggest jump between neighbouring samples, used as a yardstick for the loop's seam. With
// fewer than two samples it is 0. The subtraction is done in int, so even a swing from -32768 to
// 32767 fits.
int largest_step(const std::vector<std::int16_t>& s) {
  int step = 0;
  for (std::size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
  return step;
}

// One bake with sounds for the whole suite: loading the soundfont is the slow part.
class BakeSounds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    dir_->write("src/sound/a/sndCorto.notes", "tempo 120\nC4 1/4\nE4 1/4\ntail 0.5\n");
    dir_->write("src/sound/a/sndBucle.notes", kLoop);
    dir_->write("src/sound/b/sndFuerte.notes", "velocity 127\nC2+C3+G3+C4+E4+G4+C5+E5 1/2\ngain 10\n");
    // The tests below share this report and these files, so they should only read them; changing
    // either would make results depend on test order. No assertion is made here: success is
    // checked in the first test.
    report_ = new bake::BakeReport(bake::bake_all(options_for(*dir_)));
  }
  static void TearDownTestSuite() {
    delete report_;
    // Deleting the TempDir also removes the baked files, so this has to wait until the last test
    // of the suite has run.
    delete dir_;
  }
  static fs::path out(const std::string& file) { return dir_->path() / "out/sound" / file; }

  // Both tracks last one whole note, 4/8 + 2/4 against 2/2, so they end together. With tail 0 the
  // file stops right there, leaving no silence before the repeat. It is a constant so that another
  // test can bake the same text elsewhere.
  static constexpr const char* kLoop =
      "tempo 150\nC4 1/8\nE4 1/8\nG4 1/8\nC5 1/8\nG4 1/4\nE4 1/4\n"
      "track\nprogram 32\nC2 1/2\nG2 1/2\ntail 0\n";
  static TempDir* dir_;
  static bake::BakeReport* report_;
};

TempDir* BakeSounds::dir_ = nullptr;
bake::BakeReport* BakeSounds::report_ = nullptr;

TEST_F(BakeSounds, LastTheirNotesPlusTheTailAsCdQualityStereo) {
  ASSERT_TRUE(report_->ok()) << all_errors(*report_);
  const auto m = manifest_of(*dir_);
  ASSERT_NE(m.sound("sndCorto"), nullptr);
  // At 120 a quarter note lasts 500 ms, so two of them plus the tail of 0.5 s make 1500 ms. At
  // 44100 samples a second that is the 66150 per channel expected below.
  EXPECT_EQ(m.sound("sndCorto")->length_ms, 1500);
  EXPECT_EQ(m.sound("sndBucle")->length_ms, 1600);  // the longest track: two halves at 150, no tail
  const auto sound = read_sound(out("sndCorto.ogg"));
  ASSERT_TRUE(sound.ok);
  EXPECT_EQ(sound.rate, 44100);
  EXPECT_EQ(sound.left.size(), 66150u);
  EXPECT_GT(rms(sound.left), 300);  // a piano, clearly heard
  EXPECT_LT(std::abs(sound.left.back()), 8);  // ends in silence, no click
  EXPECT_LT(std::abs(sound.right.back()), 8);
}

TEST_F(BakeSounds, ALoopJoinsItsEndToItsStartWithoutAJump) {
  const auto sound = read_sound(out("sndBucle.ogg"));
  ASSERT_TRUE(sound.ok);
  for (const auto* ch : {&sound.left, &sound.right}) {
    // When the sound loops, the last sample is followed directly by the first, so their difference
    // is the jump heard at the join. Left and right are checked separately because either could
    // click alone.
    const int seam = std::abs(ch->front() - ch->back());
    // The join is no bigger a step than the music makes anyway, and small against full scale.
    EXPECT_LE(seam, largest_step(*ch));
    EXPECT_LT(seam, 1000);
    EXPECT_GT(std::abs(ch->back()), 0);  // still sounding at the cut: the release went round to the start
  }
}

TEST_F(BakeSounds, ClippingIsReportedNotHidden) {
  // Exactly one warning means the two quieter sounds did not clip. Clipping stays a warning and
  // not an error: the same report must also pass ok() in the first test.
  ASSERT_EQ(report_->warnings.size(), 1u);
  EXPECT_NE(report_->warnings[0].find("sndFuerte.notes"), std::string::npos);
  EXPECT_NE(report_->warnings[0].find("clipped"), std::string::npos);
}

// Bakes the loop alone, in another folder and with one job instead of four, then compares the
// files byte for byte. Any state carried over from one sound to the next, or a dependence on job
// order or path, would make them differ.
TEST_F(BakeSounds, ASoundBakesTheSameWhateverIsBakedWithIt) {
  TempDir other;
  other.write("src/sound/z/sndBucle.notes", kLoop);
  auto opt = options_for(other);
  opt.jobs = 1;
  ASSERT_TRUE(bake::bake_all(opt).ok());
  EXPECT_EQ(test_assets::file_bytes(other.path() / "out/sound/sndBucle.ogg"), test_assets::file_bytes(out("sndBucle.ogg")));
}

}  // namespace
