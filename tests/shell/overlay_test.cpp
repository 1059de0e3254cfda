// The controls over a level: pause over the last shown frame, the play-track toggle, and "Menu" with the
// exit sequence, played through the engine as a child would press them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "levels/level_controller.h"
#include "runtime/headless/recording_canvas.h"
#include "shell/overlay.h"
#include "shell/tracks.h"
#include "tests/levels/level_play.h"

namespace {

using namespace levels_test;
using velmo::kMenuTrack;
using velmo::kPlayTrack;

// Looked up among all instances: while paused the controller is there, only deactivated.
velmo::levels::LevelController& controller(test::GameFixture& f) {
  for (rt::Instance* i : f.game.all_instances())
    if (auto* c = dynamic_cast<velmo::levels::LevelController*>(i)) return *c;
  ADD_FAILURE() << "no level controller in " << f.game.room_name();
  static velmo::levels::LevelController* none = nullptr;
  return *none;
}

// The frames left on the answer window now open (timers 1..4), or -1.
int window_left(test::GameFixture& f) {
  auto& c = controller(f);
  for (int t = 1; t < rt::kTimers; ++t)
    if (c.timer[t] > 0) return c.timer[t];
  return -1;
}

velmo::PauseButton& pause_button(test::GameFixture& f) {
  auto* p = dynamic_cast<velmo::PauseButton*>(f.game.first("objPausa"));
  if (!p) {  // while paused it is the one active instance, so first() still finds it
    ADD_FAILURE() << "no pause button";
    static velmo::PauseButton* none = nullptr;
    return *none;
  }
  return *p;
}

// The pause button does not move, so a press at its place needs no lookup while paused.
void press_at_place(test::GameFixture& f, velmo::OverlayPlace p) {
  f.game.queue_press(p.x + 20, p.y + 40);
  f.frames(1);
}

double position_ms(const test::GameFixture& f, const std::string& name) {
  for (const rt::PlayingSound& s : const_cast<rt::Game&>(f.game).mixer().playing())
    if (s.name == name) return f.audio.position_ms(s.channel);
  return -1;
}

bool paused(const test::GameFixture& f, const std::string& name) {
  for (const rt::PlayingSound& s : const_cast<rt::Game&>(f.game).mixer().playing())
    if (s.name == name) return s.paused;
  return false;
}

// Pauses a level whose store names a directory, so the picture is captured and loaded.
void pause_with_picture(test::GameFixture& f) {
  f.store.dir = "/data";
  f.frames(20);
  press_at_place(f, velmo::kPausePlace);
}

// A level with its first note shown and its answer window part run: the moment a child reaches for pause.
struct MidWindow {
  const char* room;
  Series series;
  int run;  // frames of the window already gone
};

TEST(Pause, FreezesTheAnswerWindowAndResumesWithTheFramesItHadLeft) {
  const MidWindow cases[] = {
      {"Level1", Series::Treble, 100}, {"LevelF45", Series::Bass, 30}, {"LevelC113", Series::Alto, 10}};
  for (const MidWindow& c : cases) {
    SCOPED_TRACE(c.room);
    test::GameFixture f(c.room);
    vary_notes(f);
    auto& s = f.state();
    ASSERT_TRUE(run_until(f, [&] { return s.contador == 1; }));
    f.tap(right_button(c.series, *shown(f, c.series)));  // one point, so a lost one would show
    f.frames(c.run - 2);
    const int left = window_left(f);
    const Flag note = *shown(f, c.series);
    ASSERT_GT(left, 0);

    press_at_place(f, velmo::kPausePlace);
    ASSERT_EQ(pause_button(f).Pausa, 1);
    const int frozen = window_left(f);
    EXPECT_EQ(frozen, left - 1) << "the pressing frame counts down before its press";
    f.frames(600);  // longer than any window
    EXPECT_EQ(window_left(f), frozen);
    EXPECT_EQ(shown(f, c.series), note);
    EXPECT_EQ(s.contador, 1);
    EXPECT_EQ(s.marcador, 1);
    EXPECT_EQ(starts(f, "sndIncorrecto"), 0);
    EXPECT_EQ(f.game.room_name(), c.room);

    press_at_place(f, velmo::kPausePlace);
    EXPECT_EQ(pause_button(f).Pausa, 0);
    int closed_after = 0;
    while (shown(f, c.series) && closed_after < 1000) {
      f.frames(1);
      ++closed_after;
    }
    EXPECT_EQ(closed_after, frozen);
    EXPECT_EQ(s.marcador, 1);
    EXPECT_EQ(starts(f, "sndIncorrecto"), 0) << "the answered note closes without a fail";
  }
}

TEST(Pause, SoundStandsStillUnderItsOwnClickAndGoesOnFromWhereItStood) {
  test::GameFixture f("Level12");
  f.frames(30);
  press_at_place(f, velmo::kPausePlace);
  EXPECT_TRUE(paused(f, kPlayTrack));
  const double at = position_ms(f, kPlayTrack);
  const auto& log = f.game.mixer().started_log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().name, velmo::kClick);
  EXPECT_EQ(log.back().priority, 1);
  EXPECT_FALSE(paused(f, velmo::kClick)) << "the click starts after the pause, so it is heard";
  f.frames(120);
  EXPECT_EQ(position_ms(f, kPlayTrack), at);

  const std::size_t clicks = log.size();
  press_at_place(f, velmo::kPausePlace);
  EXPECT_FALSE(paused(f, kPlayTrack));
  EXPECT_EQ(f.game.mixer().started_log().size(), clicks) << "no click on resuming";
  f.frames(60);
  EXPECT_NEAR(position_ms(f, kPlayTrack), at + 1000, 20);
}

// While paused only the pause button is there: the other controls take no press and nothing else draws.
TEST(Pause, OnlyThePauseButtonAnswersAndDraws) {
  test::GameFixture f("LevelC57");
  f.frames(70);
  press_at_place(f, velmo::kPausePlace);
  press_at_place(f, velmo::kLevelMenuPlace);
  press_at_place(f, velmo::kTrackTogglePlace);
  f.frames(2);
  EXPECT_EQ(f.game.room_name(), "LevelC57");
  EXPECT_EQ(f.copies(kPlayTrack), 1);
  EXPECT_TRUE(paused(f, kPlayTrack)) << "the toggle took no press";
  for (const rt::DrawCall& d : f.canvas.last_frame()) {
    if (d.kind == rt::DrawCall::Sprite) {
      EXPECT_EQ(d.what, "sprPausa");
    }
  }
  EXPECT_EQ(f.canvas.texts("Pausa").size(), 1u);
  auto label = f.canvas.texts("PAUSA");
  ASSERT_EQ(label.size(), 1u);
  EXPECT_EQ(label[0].x, 512);
  EXPECT_EQ(label[0].y, 384);
  EXPECT_EQ(label[0].state.font, "fontMarcador");
  EXPECT_EQ(label[0].state.colour, rt::kBlack);
  EXPECT_EQ(label[0].state.halign, rt::HAlign::Center);
  EXPECT_EQ(label[0].state.valign, rt::VAlign::Middle);
  EXPECT_EQ(label[0].alpha, 1);
  // Over any picture, even a black one, the label stands on a light panel drawn just before it.
  const auto& frame = f.canvas.last_frame();
  auto panel = std::find_if(frame.begin(), frame.end(), [](const rt::DrawCall& d) {
    return d.kind == rt::DrawCall::Rect && !d.outline && d.x < 450 && d.x2 > 574 && d.y < 370 && d.y2 > 398;
  });
  ASSERT_NE(panel, frame.end());
  auto over_black = [&](int v) {  // the panel's channel over a black picture, linearised
    const double c = v * panel->alpha / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const double lum = 0.2126 * over_black(rt::colour_red(panel->state.colour)) +
                     0.7152 * over_black(rt::colour_green(panel->state.colour)) +
                     0.0722 * over_black(rt::colour_blue(panel->state.colour));
  EXPECT_GE((lum + 0.05) / 0.05, 7.0) << "black on the panel reads at 7:1 or more over any picture";

  press_at_place(f, velmo::kPausePlace);
  f.frames(1);
  EXPECT_TRUE(f.canvas.texts("PAUSA").empty());
  EXPECT_FALSE(f.canvas.sprites("sprPartitura").empty());
}

// A PNG of the room's size, marked so two pictures differ.
std::string room_picture(const test::GameFixture& f, const std::string& mark) {
  return rt::RecordingCanvas::png_head(unsigned(f.game.room().width), unsigned(f.game.room().height)) + mark;
}

bool draws_an_image(const test::GameFixture& f) {
  const auto& frame = f.canvas.last_frame();
  return std::any_of(frame.begin(), frame.end(), [](const auto& d) { return d.kind == rt::DrawCall::Image; });
}

// The picture: written at each pause through the store as "pausa.png", decoded once while paused, drawn at
// (0, 0) under "PAUSA", freed on resume and replaced by the next pause.
TEST(PausePicture, EachPauseWritesAndShowsItsOwnPicture) {
  test::GameFixture f("Level1");
  f.frames(20);
  for (int pause = 1; pause <= 2; ++pause) {
    SCOPED_TRACE(pause);
    f.canvas.picture = room_picture(f, "pause " + std::to_string(pause));
    press_at_place(f, velmo::kPausePlace);
    f.frames(3);
    EXPECT_EQ(f.store.files["pausa.png"], f.canvas.picture);
    ASSERT_EQ(f.canvas.decoded.size(), std::size_t(pause)) << "decoded once a pause";
    EXPECT_EQ(f.canvas.decoded.back(), f.canvas.picture);
    EXPECT_EQ(f.canvas.images_held, 1);
    const rt::ImageId id = pause_button(f).Fondo;
    const auto& frame = f.canvas.last_frame();
    auto picture = std::find_if(frame.begin(), frame.end(), [](const auto& d) { return d.kind == rt::DrawCall::Image; });
    auto label = std::find_if(frame.begin(), frame.end(), [](const auto& d) { return d.what == "PAUSA"; });
    ASSERT_NE(picture, frame.end());
    EXPECT_EQ(picture->image, id);
    EXPECT_EQ(picture->x, 0);
    EXPECT_EQ(picture->y, 0);
    EXPECT_LT(picture, label) << "the label stands over the picture";
    press_at_place(f, velmo::kPausePlace);
    EXPECT_EQ(f.canvas.images_held, 0);
    EXPECT_EQ(pause_button(f).Fondo, -1);
    f.frames(30);
  }
  EXPECT_TRUE(f.store.reports.empty());
}

// A picture that is refused or fails to decode is tried once a pause, never drawn or freed, says why in one
// line, and "PAUSA" still shows. The header alone refuses what is not a picture of the room.
TEST(PausePicture, OneThatCannotBeShownIsTriedOnceAPause) {
  struct Case {
    const char* what;
    std::function<void(test::GameFixture&)> make;
    bool decoded;  // whether it got as far as the decoder
    std::string says;
  };
  const Case cases[] = {
      {"fails to decode", [](test::GameFixture& f) { f.canvas.fail_load = true; }, true, "it could not be decoded"},
      {"larger than the room", [](test::GameFixture& f) { f.canvas.picture = rt::RecordingCanvas::png_head(20000, 20000); },
       false, "its header claims 20000x20000, not a picture of the room"},
      {"no size", [](test::GameFixture& f) { f.canvas.picture = rt::RecordingCanvas::png_head(0, 768); }, false,
       "its header claims 0x768"},
      {"not a PNG", [](test::GameFixture& f) { f.canvas.picture = "GIF89a" + std::string(40, '\xff'); }, false,
       "not a PNG picture"},
      {"too many bytes", [](test::GameFixture& f) { f.canvas.picture = room_picture(f, std::string(5 << 20, 'x')); },
       false, "cannot write /data/pausa.png: the picture is too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::GameFixture f("LevelF3");
    f.store.dir = "/data";
    f.frames(20);
    c.make(f);
    for (int pause = 1; pause <= 2; ++pause) {
      press_at_place(f, velmo::kPausePlace);
      f.frames(4);
      EXPECT_EQ(f.canvas.decoded.size(), c.decoded ? std::size_t(pause) : 0u);
      EXPECT_FALSE(draws_an_image(f));
      EXPECT_EQ(f.canvas.texts("PAUSA").size(), 1u);
      ASSERT_EQ(f.store.reports.size(), std::size_t(pause)) << "one line a pause";
      EXPECT_NE(f.store.reports.back().find(c.says), std::string::npos) << f.store.reports.back();
      press_at_place(f, velmo::kPausePlace);
      EXPECT_EQ(pause_button(f).Pausa, 0);
      f.frames(2);
    }
    EXPECT_TRUE(f.canvas.frees.empty());
  }
}

// A capture that fails keeps the old file and shows no picture at all, never the old one; the pause works
// the same. A room left while paused takes its picture along.
TEST(PausePicture, AFailedCaptureKeepsTheOldFileAndShowsNoPicture) {
  struct Case {
    const char* what;
    std::function<void(test::GameFixture&)> fail;
    std::string says;
  };
  const Case cases[] = {
      {"the screen", [](test::GameFixture& f) { f.canvas.fail_capture = true; },
       "cannot write pausa.png: the screen could not be read"},
      {"a full disk", [](test::GameFixture& f) { f.store.fail_writes = true; },
       "cannot write pausa.png: No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::GameFixture f("Level2");
    f.store.files["pausa.png"] = room_picture(f, "an earlier pause");
    f.frames(20);
    c.fail(f);
    press_at_place(f, velmo::kPausePlace);
    f.frames(2);
    EXPECT_EQ(pause_button(f).Pausa, 1);
    EXPECT_EQ(f.store.files["pausa.png"], room_picture(f, "an earlier pause"));
    EXPECT_TRUE(f.canvas.decoded.empty());
    EXPECT_FALSE(draws_an_image(f));
    EXPECT_EQ(f.canvas.texts("PAUSA").size(), 1u);
    EXPECT_EQ(f.store.reports, std::vector<std::string>{c.says});
  }
  test::GameFixture f("Level2");
  pause_with_picture(f);
  f.frames(2);
  EXPECT_EQ(f.canvas.images_held, 1);
  f.game.goto_room("MundosSol");  // only the automation interface can, while paused
  f.frames(1);
  EXPECT_EQ(f.canvas.images_held, 0);
}

TEST(TrackToggle, OffSurvivesAPauseAndOnStartsTheTrackFromItsBeginning) {
  test::GameFixture f("Level30");
  f.frames(90);
  auto* toggle = dynamic_cast<velmo::TrackToggle*>(f.game.first("objNoFondoMundo"));
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->Snd, 1);
  EXPECT_EQ(toggle->frame(), 0);

  f.tap("objNoFondoMundo");
  EXPECT_EQ(f.copies(kPlayTrack), 0);
  EXPECT_EQ(toggle->Snd, 0);
  EXPECT_EQ(toggle->frame(), 1);
  press_at_place(f, velmo::kPausePlace);
  f.frames(10);
  press_at_place(f, velmo::kPausePlace);
  f.frames(10);
  EXPECT_EQ(f.copies(kPlayTrack), 0) << "the resume brings back only what the pause stopped";
  EXPECT_EQ(toggle->frame(), 1);

  f.press("objNoFondoMundo");
  f.frames(1);
  EXPECT_EQ(f.copies(kPlayTrack), 1);
  EXPECT_LT(position_ms(f, kPlayTrack), 40);
  EXPECT_EQ(toggle->Snd, 1);
  EXPECT_EQ(toggle->frame(), 0);
  EXPECT_EQ(starts(f, velmo::kClick), 3) << "two toggles and a pause; resuming clicks not";
}

// Every level creates the same overlay at its fixed places; the two keys write their caption in black
// fontPausa, top-left at 5 right of and 18 below their place, over their own image.
TEST(Overlay, EachClefCreatesItsControlsAtTheirPlacesWithTheirCaptions) {
  const struct {
    const char* room;
    const char* menu_button;
  } levels[] = {{"Level1", "objMenusMundosSol"}, {"LevelF57", "objMenuMundosFa"}, {"LevelC113", "objMenuMundosDo"}};
  for (const auto& l : levels) {
    SCOPED_TRACE(l.room);
    test::GameFixture f(l.room);
    f.frames(2);
    const struct {
      const char* type;
      velmo::OverlayPlace place;
      const char* sprite;   // nullptr: draws nothing
      const char* caption;  // nullptr: none
    } controls[] = {{"o_banner", velmo::kBannerPlace, nullptr, nullptr},
                    {"objNoFondoMundo", velmo::kTrackTogglePlace, "sprNoPistaMundos", nullptr},
                    {"objPausa", velmo::kPausePlace, "sprPausa", "Pausa"},
                    {l.menu_button, velmo::kLevelMenuPlace, "sprMenuMundos", "Menu"}};
    for (const auto& c : controls) {
      SCOPED_TRACE(c.type);
      ASSERT_EQ(f.game.count(c.type), 1);
      const rt::Instance* i = f.nth(c.type);
      EXPECT_EQ(i->x, c.place.x);
      EXPECT_EQ(i->y, c.place.y);
      if (!c.sprite) continue;
      const auto drawn = f.canvas.sprites(c.sprite);
      ASSERT_EQ(drawn.size(), 1u);
      EXPECT_EQ(drawn[0].x, c.place.x);
      EXPECT_EQ(drawn[0].y, c.place.y);
      EXPECT_EQ(drawn[0].frame, 0);
      if (!c.caption) continue;
      const auto text = f.canvas.texts(c.caption);
      ASSERT_EQ(text.size(), 1u);
      EXPECT_EQ(text[0].x, c.place.x + 5);
      EXPECT_EQ(text[0].y, c.place.y + 18);
      EXPECT_EQ(text[0].state.font, "fontPausa");
      EXPECT_EQ(text[0].state.colour, rt::kBlack);
      EXPECT_EQ(text[0].state.halign, rt::HAlign::Left);
      EXPECT_EQ(text[0].state.valign, rt::VAlign::Top);
      const auto& frame = f.canvas.last_frame();
      const auto image = std::find_if(frame.begin(), frame.end(), [&](const auto& d) { return d.what == c.sprite; });
      const auto label = std::find_if(frame.begin(), frame.end(), [&](const auto& d) { return d.what == c.caption; });
      EXPECT_LT(image, label) << "the caption stands over its key";
    }
  }
}

// The level's toggle and the one a room places behave alike, each showing its own image.
TEST(TrackToggle, BothTypesShowTheirOwnImageAtTheFrameOfTheirState) {
  const struct {
    const char* type;
    const char* sprite;
  } toggles[] = {{"objNoFondoMundo", "sprNoPistaMundos"}, {"objNoFondo", "sprNoPista"}};
  for (const auto& t : toggles) {
    SCOPED_TRACE(t.type);
    test::GameFixture f("Level1");
    f.frames(2);
    f.game.destroy_all("objNoFondoMundo");
    f.game.create(t.type, 200, 10);
    for (int frame : {1, 0}) {
      f.tap(t.type);
      const auto drawn = f.canvas.sprites(t.sprite);
      ASSERT_EQ(drawn.size(), 1u);
      EXPECT_EQ(drawn[0].frame, frame);
      EXPECT_EQ(f.copies(kPlayTrack), 1 - frame);
    }
  }
}

// "Menu" from each clef, mid-attempt: the clef's first world page, whatever the level, counters at 0,
// no banner request left, one interstitial request, the menu track alone, and nothing judged or saved.
TEST(LevelMenu, EachClefsMenuRunsTheExitSequenceToPageOneOfItsWorld) {
  const struct {
    const char* room;
    Series series;
    const char* button;
    const char* world;
    bool track_off;
  } cases[] = {{"Level12", Series::Treble, "objMenusMundosSol", "MundosSol", false},
               {"LevelF90", Series::Bass, "objMenuMundosFa", "MundosFa", true},
               {"LevelC57", Series::Alto, "objMenuMundosDo", "MundosDo", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room);
    test::GameFixture f(c.room);
    vary_notes(f);
    auto& s = f.state();
    ASSERT_TRUE(run_until(f, [&] { return s.contador == 1; }));
    f.tap(right_button(c.series, *shown(f, c.series)));
    ASSERT_EQ(s.marcador, 1);
    if (c.track_off) f.tap("objNoFondoMundo");
    const double total = s.scoretotal;
    const auto ad_calls = f.ads.calls.size();
    const int clicks = starts(f, velmo::kClick);

    f.press(c.button);
    f.frames(1);
    EXPECT_EQ(f.game.room_name(), c.world);
    EXPECT_EQ(s.contador, 0);
    EXPECT_EQ(s.marcador, 0);
    EXPECT_EQ(s.scoretotal, total);
    EXPECT_EQ(velmo::score(s, c.series, velmo::level_of_room(c.series, c.room)), 0);
    EXPECT_FALSE(f.store.files.count("estadisticas.ini")) << "a level left by Menu is never judged";
    EXPECT_EQ(f.game.count("o_banner"), 0);
    ASSERT_EQ(f.ads.calls.size(), ad_calls + 1);
    EXPECT_EQ(f.ads.calls.back(), "load_interstitial ");
    EXPECT_EQ(starts(f, velmo::kClick), clicks + 2) << "two copies of the click in the one press";
    EXPECT_EQ(f.copies(kPlayTrack), 0);
    EXPECT_EQ(f.copies(kMenuTrack), 1);
    auto playing = f.game.mixer().playing();
    auto menu = std::find_if(playing.begin(), playing.end(), [](const auto& p) { return p.name == kMenuTrack; });
    ASSERT_NE(menu, playing.end());
    EXPECT_TRUE(menu->loop);
    EXPECT_EQ(menu->priority, velmo::kSoundPriority);

    // The next level starts with its track on and a fresh toggle, however the last one was left.
    f.game.goto_room(c.room);
    f.frames(1);
    EXPECT_EQ(f.copies(kPlayTrack), 1);
    EXPECT_EQ(f.copies(kMenuTrack), 0);
    EXPECT_EQ(f.nth("objNoFondoMundo")->frame(), 0);
  }
}

// Every member calls the one routine with its own room; whatever the room, the same steps run.
TEST(ExitSequence, ReachesTheRoomItIsGivenWithTheSameSteps) {
  for (const char* target : {"Seleccion", "MundoRitmica", "MundosFa2"}) {
    SCOPED_TRACE(target);
    test::GameFixture f("Level12");
    f.frames(5);
    auto& s = f.state();
    s.contador = 7;
    s.marcador = 5;
    velmo::exit_sequence(f.game, target);
    f.frames(1);
    EXPECT_EQ(f.game.room_name(), target);
    EXPECT_EQ(s.contador, 0);
    EXPECT_EQ(s.marcador, 0);
    EXPECT_EQ(starts(f, velmo::kClick), 1);
    EXPECT_EQ(f.ads.calls.back(), "load_interstitial ");
    EXPECT_EQ(f.copies(kMenuTrack), 1);
  }
}

}  // namespace
