// The name row at the top right of every level, lesson and drill, on real pixels: no star slot, lit or
// not, covers a letter of a ten-letter name, whichever clef's x the row starts at.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "shell/context.h"
#include "tests/app/pixel_screen.h"

namespace {

// Wide letters and every descender the keyboard has.
const std::array<std::string, 10> kTenLetters = {"W", "g", "M", "y", "W", "q", "M", "j", "W", "p"};
const char* const kSlotTypes[] = {"objEstrellabloc", "objEstrellabloc2", "objEstrellabloc3", "objEstrellaMundos"};

// The top right of the room, where the row and the slots stand; nothing else there changes between frames.
constexpr int kLeft = 530, kBottom = 140;

struct Screen : test::PixelScreen {
  using PixelScreen::PixelScreen;

  // The pixels of the top right with the name and the slots shown or hidden.
  std::vector<rt::Colour> shown(bool name, bool slots) {
    velmo::SharedState& s = velmo::shared(game);
    for (std::size_t k = 0; k < s.Nombre.size(); ++k) s.Nombre[k] = name ? kTenLetters[k] : "";
    for (const char* t : kSlotTypes)
      for (rt::Instance* i : game.instances(t)) i->visible = slots;
    canvas->draw_next_frame();
    game.frame();
    const std::vector<rt::Colour> all = canvas->shown_frame();
    std::vector<rt::Colour> corner;
    for (int y = 0; y < kBottom; ++y)
      for (int x = kLeft; x < 1024; ++x) corner.push_back(all[std::size_t(y) * 1024 + x]);
    return corner;
  }
};

struct RowCase {
  const char* room;
  double marcador;  // 40 lights every slot of a first level or a lesson
};

TEST(NameRowPixels, NoStarSlotCoversALetterOfATenLetterName) {
  const RowCase cases[] = {{"Level1", 0},   {"LevelF1", 0},  {"LevelC1", 0},          {"Ritmica1", 0},
                           {"Level1", 40},  {"LevelF1", 40}, {"Ritmica1", 40},        {"PracticaRitmica", 0}};
  for (const RowCase& c : cases) {
    SCOPED_TRACE(std::string(c.room) + (c.marcador > 0 ? ", slots lit" : ""));
    Screen s(c.room);
    velmo::shared(s.game).marcador = c.marcador;
    s.game.frame();
    s.game.frame();
    if (c.marcador > 0) {
      EXPECT_EQ(s.game.count("objEstrellaMundos"), 3);
    }
    const std::vector<rt::Colour> bare = s.shown(false, false), named = s.shown(true, false),
                                  starred = s.shown(false, true);
    int letters = 0, stars = 0, covered = 0;
    for (std::size_t i = 0; i < bare.size(); ++i) {
      const bool letter = named[i] != bare[i], star = starred[i] != bare[i];
      letters += letter;
      stars += star;
      covered += letter && star;
    }
    EXPECT_GT(letters, 1500) << "ten letters were drawn";
    EXPECT_GT(stars, 1500) << "three slots were drawn";
    EXPECT_EQ(covered, 0) << "pixels that are both a letter's and a slot's";
  }
}

}  // namespace
