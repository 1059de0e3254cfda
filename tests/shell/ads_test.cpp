// The ad requests: what the ad service is asked, when, and what its results change.
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/ads.h"
#include "shell/overlay.h"
#include "tests/harness.h"

namespace {

velmo::AdControl& control(test::GameFixture& f) {
  auto* c = dynamic_cast<velmo::AdControl*>(f.game.first("o_control"));
  if (!c) ADD_FAILURE() << "no ad controller";
  return *c;
}

rt::AsyncEvent result(const std::string& type, double loaded = 0, double id = velmo::kAdResultId) {
  return {{"id", id}, {"type", type}, {"loaded", loaded}};
}

void report(test::GameFixture& f, const rt::AsyncEvent& e) {
  f.game.send_async(e);
  f.frames(1);
}

int calls(const test::GameFixture& f, const std::string& call) {
  return int(std::count(f.ads.calls.begin(), f.ads.calls.end(), call));
}

// Into a level and out again by its "Menu"; the ad calls that made.
std::vector<std::string> level_and_out(test::GameFixture& f) {
  const auto before = f.ads.calls.size();
  f.game.goto_room("Level5");
  f.frames(2);
  f.press("objMenusMundosSol");
  f.frames(1);
  return {f.ads.calls.begin() + long(before), f.ads.calls.end()};
}

using Calls = std::vector<std::string>;

TEST(Ads, TheStartInitialisesAndLoadsBothOnceForTheWholeRun) {
  test::GameFixture f;
  EXPECT_EQ(f.ads.calls, (Calls{"initialise  ", "load_interstitial ", "load_rewarded "}));
  EXPECT_EQ(control(f).interstitial_loaded, 0);
  EXPECT_EQ(control(f).rewarded_loaded, 0);
  for (const char* room : {"Seleccion", "Level1", "Menu", "MundosFa"}) {
    f.game.goto_room(room);
    f.frames(2);
  }
  EXPECT_EQ(f.game.count("o_control"), 1);
  EXPECT_EQ(calls(f, "initialise  "), 1);
}

// The set-up hands the service the interstitial unit first, then the application identifier. The desktop build
// configures no identifiers, so the controller is given distinct made-up ones and runs its set-up again.
TEST(Ads, TheSetUpGivesTheInterstitialUnitThenTheAppId) {
  test::GameFixture f;
  velmo::AdControl& c = control(f);
  c.ads_app_id = "ca-app-pub-1111111111111111~2222222222";
  c.banner_id = "ca-app-pub-1111111111111111/3333333333";
  c.interstitial_id = "ca-app-pub-1111111111111111/4444444444";
  c.rewarded_id = "ca-app-pub-1111111111111111/5555555555";
  f.ads.calls.clear();
  c.on_create();
  EXPECT_EQ(f.ads.calls, (Calls{"initialise ca-app-pub-1111111111111111/4444444444 ca-app-pub-1111111111111111~2222222222",
                                "load_interstitial ca-app-pub-1111111111111111/4444444444",
                                "load_rewarded ca-app-pub-1111111111111111/5555555555"}));
}

// Show, then only a load, then a show again once a load was reported in between.
TEST(Ads, InterstitialFlagCycle) {
  test::GameFixture f;
  EXPECT_EQ(level_and_out(f), (Calls{"add_banner  1", "load_interstitial "})) << "nothing loaded yet";
  report(f, result("interstitial_load", 1));
  EXPECT_EQ(control(f).interstitial_loaded, 1);
  EXPECT_EQ(level_and_out(f), (Calls{"add_banner  1", "show_interstitial"}));
  EXPECT_EQ(control(f).interstitial_loaded, 0);
  EXPECT_EQ(level_and_out(f), (Calls{"add_banner  1", "load_interstitial "}));
  report(f, result("interstitial_load", 1));
  EXPECT_EQ(level_and_out(f), (Calls{"add_banner  1", "show_interstitial"}));
}

TEST(Ads, RewardedVideoOnPianoEntryShowsThenOnlyLoads) {
  test::GameFixture f("Seleccion");
  report(f, result("rewardedvideo_adloaded"));
  EXPECT_EQ(control(f).rewarded_loaded, 1);
  // The piano's own banner request follows the video's in the same frame: look at the video calls alone.
  auto video_calls_of_entry = [&](const char* button) {
    const std::size_t before = f.ads.calls.size();
    f.press(button);
    f.frames(1);
    std::vector<std::string> video;
    for (std::size_t k = before; k < f.ads.calls.size(); ++k)
      if (f.ads.calls[k].find("rewarded") != std::string::npos) video.push_back(f.ads.calls[k]);
    return video;
  };
  EXPECT_EQ(video_calls_of_entry("objPianoSol"), std::vector<std::string>{"show_rewarded"});
  EXPECT_EQ(f.game.room_name(), "PianoSol") << "the video does not hold the room change";
  EXPECT_EQ(control(f).rewarded_loaded, 0);
  f.game.goto_room("Seleccion");
  f.frames(1);
  EXPECT_EQ(video_calls_of_entry("objPianoDo"), std::vector<std::string>{"load_rewarded "});
  EXPECT_EQ(f.game.room_name(), "PianoDo");
}

// Each request asks with the controller's unit of its own kind, whatever the units hold.
TEST(Ads, EachRequestUsesTheUnitOfItsKind) {
  test::GameFixture f("Seleccion");
  velmo::AdControl& c = control(f);
  c.banner_id = "banner-unit";
  c.interstitial_id = "interstitial-unit";
  c.rewarded_id = "rewarded-unit";
  const struct {
    const char* type;
    const char* call;
  } requests[] = {{"o_banner", "add_banner banner-unit 1"},
                  {"o_int", "load_interstitial interstitial-unit"},
                  {"o_video", "load_rewarded rewarded-unit"}};
  for (const auto& r : requests) {
    SCOPED_TRACE(r.type);
    const auto before = f.ads.calls.size();
    f.game.create(r.type, 0, 0);
    EXPECT_EQ(Calls(f.ads.calls.begin() + long(before), f.ads.calls.end()), Calls{r.call});
  }
}

TEST(Ads, ALoadedBannerMovesToTheTopLeftCorner) {
  test::GameFixture f("Level1");
  report(f, result("banner_load", 1));
  EXPECT_EQ(f.ads.calls.back(), "move_banner 0 0");
}

// Only results with id 9817 and a type of the table change anything; the rewarded-video events grant nothing.
TEST(Ads, OtherResultsChangeNothing) {
  const struct {
    const char* why;
    rt::AsyncEvent e;
  } cases[] = {
      {"another id", result("interstitial_load", 1, 1234)},
      {"no id", {{"type", std::string("interstitial_load")}, {"loaded", 1.0}}},
      {"the id as text", {{"id", std::string("9817")}, {"type", std::string("interstitial_load")}, {"loaded", 1.0}}},
      {"a failed interstitial load", result("interstitial_load", 0)},
      {"a load with no loaded field", {{"id", 9817.0}, {"type", std::string("interstitial_load")}}},
      {"a failed banner load", result("banner_load", 0)},
      {"an unknown type", result("something_else", 1)},
      {"video opened", result("rewardedvideo_adopened", 1)},
      {"video started", result("rewardedvideo_videostarted", 1)},
      {"video watched", result("rewardedvideo_videowatched", 1)},
      {"video closed", result("rewardedvideo_adclosed", 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    test::GameFixture f("Level1");
    const auto before = f.ads.calls;
    const velmo::SharedState kept = f.state();
    report(f, c.e);
    EXPECT_EQ(control(f).interstitial_loaded, 0);
    EXPECT_EQ(control(f).rewarded_loaded, 0);
    EXPECT_EQ(f.ads.calls, before);
    EXPECT_EQ(f.state().scoretotal, kept.scoretotal);
  }
}

// While paused the controller is deactivated: a load reported then is lost, and the next exit asks again.
TEST(Ads, ResultsWhilePausedAreNotHandled) {
  test::GameFixture f("Level1");
  f.frames(10);
  f.press("objPausa");
  f.frames(1);
  report(f, result("interstitial_load", 1));
  report(f, result("rewardedvideo_adloaded"));
  report(f, result("banner_load", 1));
  f.game.queue_press(velmo::kPausePlace.x + 20, velmo::kPausePlace.y + 40);
  f.frames(5);
  EXPECT_EQ(control(f).interstitial_loaded, 0);
  EXPECT_EQ(control(f).rewarded_loaded, 0);
  EXPECT_EQ(calls(f, "move_banner 0 0"), 0);
  f.press("objMenusMundosSol");
  f.frames(1);
  EXPECT_EQ(f.ads.calls.back(), "load_interstitial ");
}

// Every level start adds the banner again, and nothing takes it away.
TEST(Ads, EveryLevelStartAddsTheBannerAndLeavingKeepsIt) {
  test::GameFixture f;
  for (int k = 0; k < 3; ++k) level_and_out(f);
  EXPECT_EQ(calls(f, "add_banner  1"), 3);
  for (const std::string& c : f.ads.calls) EXPECT_EQ(c.find("remove"), std::string::npos) << c;
  EXPECT_EQ(f.game.count("o_banner"), 0) << "the exit sequence destroyed the requests";
}

}  // namespace
