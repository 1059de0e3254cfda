// The frame loop: phase order, timers, room changes, deactivation, type change, timelines, contacts, presses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/game.h"
#include "runtime/headless/recording_canvas.h"
#include "runtime/headless/silent_audio.h"

namespace {

// Every handler in this file appends here, so the order of entries is the order of calls across
// all instances. It outlives a single test, which is why SetUp clears it.
std::vector<std::string> g_log;

// The name logged is the one the type was registered under, not the C++ class, so one Logger class
// can appear as "a" and "b" in the same test.
void log(const rt::Instance& i, const std::string& what) { g_log.push_back(i.type_name() + ":" + what); }

// Logs every handler; a 20x20 box at its position.
struct Logger : rt::Instance {
  // The sprite gives the instance its box, without which presses and contacts cannot find it. A
  // subclass that overrides this without calling it logs no creation and has no box unless it sets
  // the sprite itself.
  void on_create() override {
    log(*this, "create");
    set_sprite("box");
  }
  void on_destroy() override { log(*this, "destroy"); }
  void on_timer(int t) override { log(*this, "timer" + std::to_string(t)); }
  void on_press() override { log(*this, "press"); }
  void on_release() override { log(*this, "release"); }
  void on_step() override { log(*this, "step"); }
  // This runs only for types named with listen_contact, and only on the listening side; the other
  // instance logs nothing unless it listens too.
  void on_contact(rt::Instance& o) override { log(*this, "contact-" + o.type_name()); }
  void on_draw() override { log(*this, "draw"); }
  void on_draw_screen() override { log(*this, "screen"); }
  void on_room_start() override { log(*this, "room_start"); }
  void on_room_end() override { log(*this, "room_end"); }
};

// The game is declared last because it points to the backends above it; being destroyed first, it
// never sees them gone.
struct Engine : ::testing::Test {
  rt::RecordingCanvas canvas;
  rt::SilentAudio audio;
  rt::MemoryStore store;
  rt::AssetManifest assets;
  std::unique_ptr<rt::Game> game;

  void SetUp() override {
    g_log.clear();
    rt::SpriteInfo box;
    box.name = "box";
    box.width = box.height = 20;
    box.bbox = {0, 0, 19, 19};
    assets.add_sprite(box);
    game = std::make_unique<rt::Game>(rt::Backends{&canvas, &audio, &store, nullptr, &assets, [] { return 7u; }});
  }
  template <class T>
  void type(const std::string& name) {
    // Types have to be registered before the room that places them starts, since an unregistered
    // name is reported as an error and creates nothing.
    game->register_type<T>(name);
  }
  void room(const std::string& name, std::vector<rt::Placement> p = {}) {
    rt::RoomDef r;
    r.name = name;
    r.placements = std::move(p);
    game->add_room(std::move(r));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) game->frame();
  }
  // The swap hands over the entries and empties the log, so each check sees only what happened
  // since the last call. Tests also call it just to drop the entries of the room's start.
  std::vector<std::string> take() {
    std::vector<std::string> v;
    v.swap(g_log);
    return v;
  }
};

using Log = std::vector<std::string>;

// Deeper instances draw first; within a depth, in creation order. A room with a few depths and one with
// more depths than the counting sort takes both keep that order, and so do instances whose depth changes.
TEST_F(Engine, DrawingGoesDeepestFirstThenInCreationOrder) {
  // It derives from Instance directly, so its drawing is the only thing that reaches the log.
  struct Numbered : rt::Instance {
    int n = 0;
    void on_draw() override { log(*this, std::to_string(n)); }
  };
  for (int depths : {3, 40}) {
    SCOPED_TRACE(depths);
    // A fresh game for each pass keeps the first pass's types, room and instances out of the
    // second.
    game = std::make_unique<rt::Game>(rt::Backends{&canvas, &audio, &store, nullptr, &assets, [] { return 7u; }});
    type<Numbered>("n");
    room("r");
    game->start();
    std::vector<std::pair<int, int>> expected;  // (depth, creation number)
    for (int k = 0; k < 200; ++k) {
      auto* i = static_cast<Numbered*>(game->create("n", 0, 0));
      i->n = k;
      // The multiplier shares no factor with 3 or 40, so all depths occur in a scattered order:
      // with 3 they run from -1 to 1, with 40 from -20 to 19. For 3, the first instances get -1, 1
      // and 0.
      i->depth = (k * 7919) % depths - depths / 2;
      expected.push_back({i->depth, k});
    }
    // Instances come in creation order, so index 5 is creation number 5, and the expected list is
    // changed at the same index. Its depth of 1000 is above all others, so it must draw first.
    static_cast<Numbered*>(game->instances("n")[5])->depth = 1000;  // moved to the back after creation
    expected[5].first = 1000;
    // The sort has to be stable: the comparison looks at depth alone, and equal depths must stay
    // in creation order.
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    take();
    frames(1);
    std::vector<std::string> want;
    for (const auto& e : expected) want.push_back("n:" + std::to_string(e.second));
    EXPECT_EQ(take(), want);
  }
}

TEST_F(Engine, OneFrameRunsEveryPhaseInOrder) {
  struct Mover : Logger {
    void on_create() override {
      Logger::on_create();
      // A timer of 1 fires in the very next frame, so the one frame under test includes the timer
      // phase.
      timer[0] = 1;
      speed = 30;
      direction = 0;  // moves right onto the still box
      listen_contact("still");
    }
  };
  type<Mover>("mover");
  type<Logger>("still");
  room("r", {{"mover", 0, 0, {}}, {"still", 35, 0, {}}});
  game->start();
  // All instances exist before the first room_start runs, so that handler can already find the
  // ones placed after its own.
  EXPECT_EQ(take(), (Log{"mover:create", "still:create", "mover:room_start", "still:room_start"}));
  // The mover's box is 0..19 when the press is judged and 30..49 after its move of 30. The point x
  // = 40 therefore finds only the still box at 35..54; were the motion to come first, the mover
  // would log a press too.
  game->queue_press(40, 5);  // only the still box is there before the motion
  game->queue_release(40, 5);
  frames(1);
  EXPECT_EQ(take(), (Log{"mover:timer0", "still:press", "still:release", "mover:step", "still:step",
                         "mover:contact-still", "mover:draw", "still:draw", "mover:screen", "still:screen"}));
}

TEST_F(Engine, TimersCountInFrames) {
  struct Timed : Logger {
    int fired = 0;
    void on_create() override {}
    void on_timer(int t) override {
      Logger::on_timer(t);
      // With a start value of 2, timer 1 fires in frame 2 and is set to 2 again twice, giving
      // frames 4 and 6. The third firing leaves it unset, so it stays quiet.
      if (t == 1 && ++fired < 3) timer[1] = 2;  // re-arms itself twice
      // Timer 5 is armed in frame 1 while the timers are being run and must not count down in that
      // same pass. It fires in frame 2, after timer 1, because timers fire in the order of their
      // index.
      if (t == 0) timer[5] = 1;                  // a later timer armed now counts from the next frame
    }
  };
  type<Timed>("t");
  room("r", {{"t", 0, 0, [](rt::Instance& i) {
                i.timer[0] = 1;
                i.timer[1] = 2;
                i.timer[2] = 0;  // zero never fires
                i.timer[3] = -1;
              }}});
  game->start();
  struct Row {
    int frame;
    Log fired;
  };
  const Row rows[] = {{1, {"t:timer0"}}, {2, {"t:timer1", "t:timer5"}}, {3, {}}, {4, {"t:timer1"}}, {5, {}}, {6, {"t:timer1"}}, {7, {}}, {8, {}}};
  for (const Row& row : rows) {
    frames(1);
    Log got;
    // Steps, draws and room entries are left out, so a row lists nothing but the timers of its
    // frame, and an empty row means none fired.
    for (auto& s : take())
      if (s.find("timer") != std::string::npos) got.push_back(s);
    EXPECT_EQ(got, row.fired) << "frame " << row.frame;
  }
}

TEST_F(Engine, RoomChangeWaitsForTheHandlerAndTheLaterRequestWins) {
  struct Asker : Logger {
    void on_step() override {
      // Room a holds an instance that would log its creation, so the missing other:create shows
      // that a was never entered on the way to b.
      game().goto_room("a");
      game().goto_room("b");
      log(*this, "rest of handler");
    }
  };
  type<Asker>("asker");
  type<Logger>("other");
  room("start", {{"asker", 0, 0, {}}, {"other", 0, 0, {}}});
  room("a", {{"other", 0, 0, {}}});
  room("b");
  game->start();
  take();
  // The change completes inside this frame: when it returns, the new room is current, although the
  // handler that asked for it ran to its end first.
  frames(1);
  EXPECT_EQ(game->room_name(), "b");
  // Nothing more of the old room runs: neither the other instance's step nor any drawing.
  EXPECT_EQ(take(), (Log{"asker:rest of handler", "asker:room_end", "other:room_end"}));
  EXPECT_TRUE(game->instances().empty());
}

TEST_F(Engine, NextAndPreviousFollowTheOrderWithoutWrapping) {
  room("first");
  room("second");
  // A start without a name enters the room added first.
  game->start();
  // The result says whether there is such a neighbour. A true only queues the change, so a frame
  // has to run before room_name() shows the new room.
  EXPECT_FALSE(game->goto_previous());
  EXPECT_TRUE(game->goto_next());
  frames(1);
  EXPECT_EQ(game->room_name(), "second");
  EXPECT_FALSE(game->goto_next());
  EXPECT_TRUE(game->goto_previous());
  frames(1);
  EXPECT_EQ(game->room_name(), "first");
  EXPECT_FALSE(game->goto_room("nowhere"));
}

TEST_F(Engine, CreationCodeRunsRightAfterTheInstancesOwnCreation) {
  struct WithId : Logger {
    int ID = -1;
    void on_create() override {
      Logger::on_create();
      // This overwrites the -1, so the creation code sees 0. Were that code to run before
      // on_create, the 2 it assigns would be lost here.
      ID = 0;
    }
  };
  type<WithId>("btn");
  room("r", {{"btn", 0, 0, [](rt::Instance& i) { log(i, "code sees ID " + std::to_string(static_cast<WithId&>(i).ID)); static_cast<WithId&>(i).ID = 2; }},
             {"btn", 0, 0, {}}});
  game->start();
  // The first button's code runs before the second button is created, and the second, placed
  // without code, keeps the 0 from its own creation.
  EXPECT_EQ(take(), (Log{"btn:create", "btn:code sees ID 0", "btn:create", "btn:room_start", "btn:room_start"}));
  EXPECT_EQ(static_cast<WithId*>(game->instances("btn")[0])->ID, 2);
  EXPECT_EQ(static_cast<WithId*>(game->instances("btn")[1])->ID, 0);
}

// A name nobody registered, or an instance of another class than its creation code expects, is an error of
// the room it happens in, never a silent skip.
TEST_F(Engine, UnknownNamesAndWrongClassesAreReportedWithTheirRoom) {
  struct Button : Logger {
    int ID = 0;
  };
  struct Other : Logger {};
  std::vector<std::string> errors;
  game->on_name_error([&](const rt::NameError& e) { errors.push_back(e.room + " " + e.name + " " + e.problem); });
  type<Button>("btn");
  type<Other>("other");
  struct Asker : Logger {
    void on_step() override {
      game().create("ghost", 0, 0);
      game().change_type(*this, "phantom");
      game().goto_room("nowhere");
      listen_contact("shade");
      // Each query finds nothing, so no part of the condition cuts the others short, and all three
      // report the name. That is why wraith appears three times in the expected list.
      if (game().count("wraith") || game().first("wraith") || !game().instances("wraith").empty()) log(*this, "found");
      set_sprite("sprNowhere");
      set_mask("sprNomask");
    }
  };
  type<Asker>("asker");
  // Counts how often a placement's code runs. The placement of "other" expects a Button and gets
  // an Other, so its code must be skipped, not run on the wrong class.
  int set = 0;
  room("first", {{"typo", 0, 0, nullptr},
                 rt::place<Button>("btn", 0, 0, [&](Button& b) { b.ID = ++set; }),
                 rt::place<Button>("other", 0, 0, [&](Button& b) { b.ID = ++set; }),
                 {"asker", 0, 0, nullptr}});
  game->start();
  EXPECT_EQ(set, 1) << "the right class gets its code once, the wrong one none";
  EXPECT_EQ(static_cast<Button*>(game->first("btn"))->ID, 1);
  EXPECT_EQ(game->count("other"), 1) << "the wrongly placed instance still stands";
  EXPECT_EQ(game->create_as<Button>("other", 0, 0), nullptr);
  // A single frame is enough and must stay single: the asker makes the same calls in every step
  // and would add its errors again.
  frames(1);
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "first typo is no registered type",
                        "first other is not the class its placement expects",
                        "first other is not the class its creator expects",
                        "first ghost is no registered type",
                        "first phantom is no registered type",
                        "first nowhere is no room",
                        "first shade is no registered type",
                        "first wraith is no registered type",
                        "first wraith is no registered type",
                        "first wraith is no registered type",
                        "first sprNowhere is no sprite",
                        "first sprNomask is no sprite",
                    }));
  EXPECT_EQ(game->room_name(), "first");
  EXPECT_EQ(game->count("asker"), 1) << "a failed type change leaves the instance as it was";
}

// A query by type hands out the class the caller relies on; an instance of another class under that name is
// reported and left out, never dereferenced as the wrong class.
TEST_F(Engine, TypedQueriesReportAnInstanceOfAnotherClass) {
  struct Key : Logger {};
  std::vector<std::string> problems;
  game->on_name_error([&](const rt::NameError& e) { problems.push_back(e.name + " " + e.problem); });
  type<Key>("key");
  type<Logger>("plain");
  // The plain instance stands between the two keys, so the check on order also shows that a query
  // by name passes over other types.
  room("r", {{"key", 0, 0, nullptr}, {"plain", 0, 0, nullptr}, {"key", 0, 0, nullptr}});
  game->start();
  const std::vector<Key*> keys = game->all_of<Key>("key");
  EXPECT_EQ(std::vector<rt::Instance*>(keys.begin(), keys.end()), game->instances("key")) << "in creation order";
  EXPECT_EQ(game->first_of<Key>("key"), keys.at(0));
  // Queries for the right class report nothing; the two entries expected below come one each from
  // all_of and first_of on "plain".
  EXPECT_TRUE(problems.empty());
  EXPECT_TRUE(game->all_of<Key>("plain").empty());
  EXPECT_EQ(game->first_of<Key>("plain"), nullptr);
  EXPECT_EQ(problems, (std::vector<std::string>{"plain is not the class its query expects",
                                                "plain is not the class its query expects"}));
  // With the first key paused, the answer moves on to the second, although the first still exists.
  game->deactivate_all_except(keys.at(1));
  EXPECT_EQ(game->first_of<Key>("key"), keys.at(1)) << "like first(): active instances only";
}

// At set-up a second type or room of a name is an error, and the first stands; a start in a room nobody added
// enters no room at all rather than the first one.
TEST_F(Engine, NamesGivenTwiceAndAnUnknownStartRoomAreReported) {
  struct Second : Logger {};
  std::vector<std::string> errors;
  game->on_name_error([&](const rt::NameError& e) { errors.push_back(e.room + "|" + e.name + " " + e.problem); });
  // Both classes ask for the name "one". The room below places it, and the cast near the end finds
  // out which of them was built.
  type<Logger>("one");
  type<Second>("one");
  room("home", {{"one", 0, 0, {}}});
  room("away");
  room("home");
  EXPECT_FALSE(game->start("hmoe"));
  EXPECT_EQ(game->all_instances().size(), 0u);
  // The part before the bar is the current room's name. It is empty in all three because no room
  // has been entered yet.
  EXPECT_EQ(errors, (std::vector<std::string>{"|one is registered twice", "|home is a room added twice", "|hmoe is no room"}));
  EXPECT_EQ(game->rooms().size(), 2u);
  // A failed start does not spoil the game: a later one with a known name works and adds no
  // further error.
  EXPECT_TRUE(game->start("home"));
  EXPECT_EQ(game->room_name(), "home");
  EXPECT_EQ(dynamic_cast<Second*>(game->first("one")), nullptr) << "the first registration stands";
  EXPECT_EQ(errors.size(), 3u);
}

TEST_F(Engine, PersistentInstancesSurviveAndAreNeverCreatedTwice) {
  struct Keeper : Logger {
    void on_create() override {
      Logger::on_create();
      persistent = true;
    }
  };
  type<Keeper>("keeper");
  type<Logger>("local");
  room("home", {{"keeper", 0, 0, {}}, {"local", 0, 0, {}}});
  room("away", {{"local", 0, 0, {}}});
  game->start();
  take();
  // The return to home is the case that matters, as that room places a keeper while the persistent
  // one is still alive. The local instance is made anew in each room, so both counts stay at one.
  for (const char* r : {"away", "home", "away"}) {
    game->goto_room(r);
    frames(1);
    EXPECT_EQ(game->count("keeper"), 1) << r;
    EXPECT_EQ(game->count("local"), 1) << r;
  }
  Log log = take();
  // The keeper's first creation was dropped by the take() above, so none may follow. Each of the
  // three changes gives it one room_end and one room_start.
  EXPECT_EQ(std::count(log.begin(), log.end(), "keeper:create"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "keeper:room_start"), 3);
  EXPECT_EQ(std::count(log.begin(), log.end(), "keeper:room_end"), 3);
}

TEST_F(Engine, DeactivationStopsEverythingAndTimersKeepTheirFrames) {
  struct Busy : Logger {
    void on_create() override {
      set_sprite("box");
      speed = 1;
      timer[0] = 5;
    }
  };
  rt::Timeline tl;
  tl.name = "tl";
  // A moment in every frame means that a timeline still running during the pause would show in the
  // log at once.
  for (int m = 0; m < 100; ++m) tl.moments[m] = [](rt::Instance& i) { log(i, "moment"); };
  game->add_timeline(tl);
  type<Busy>("busy");
  type<Logger>("keeper");
  room("r", {{"busy", 0, 0, [this](rt::Instance& i) {
                i.timeline = game->timeline("tl");
                i.timeline_running = true;
              }},
             {"keeper", 500, 500, {}}});
  game->start();
  frames(2);  // timer at 3, moved 2 px, timeline at 2
  // Both pointers are taken before the pause, because queries no longer return a paused instance,
  // which the checks below still need to read.
  rt::Instance* busy = game->instances("busy")[0];
  rt::Instance* keeper = game->instances("keeper")[0];
  game->deactivate_all_except(keeper);
  take();
  // The point lies inside the paused box, so the press would be logged if paused instances were
  // still looked at.
  game->queue_press(busy->x + 5, busy->y + 5);
  frames(10);
  for (const std::string& s : take()) EXPECT_EQ(s.rfind("keeper:", 0), 0u) << s;
  EXPECT_EQ(busy->x, 2);
  EXPECT_EQ(busy->timer[0], 3);
  EXPECT_EQ(busy->timeline_position, 2);
  EXPECT_TRUE(game->instances("busy").empty());  // queries see active instances only
  game->activate_all();
  // The timer stood at 3 when the pause began, so three more frames make it fire. The timeline
  // goes on from 2 to 5, with the ten paused frames counted by neither.
  frames(3);
  Log log = take();
  EXPECT_NE(std::find(log.begin(), log.end(), "busy:timer0"), log.end());
  EXPECT_EQ(busy->timeline_position, 5);
}

// Every phase runs on the instances live when it starts, also in the frames where nothing was created,
// destroyed, paused or resumed since the phase before.
TEST_F(Engine, EachPhaseRunsOnTheInstancesLiveWhenItStarts) {
  struct Spawner : Logger {
    void on_create() override {
      Logger::on_create();
      // This fires in frame 3, once the late instance has been stepping for a frame, and pauses it
      // before that frame's steps.
      timer[0] = 3;
    }
    void on_step() override {
      Logger::on_step();
      // The new instance runs its creation at once but no step in this frame, since the step phase
      // keeps the instances it began with. Its first step comes in frame 2.
      if (!spawned) game().create("late", 100, 100);
      spawned = true;
    }
    void on_timer(int t) override {
      Logger::on_timer(t);
      game().deactivate_all_except(this);
    }
    void on_draw() override {}
    void on_draw_screen() override {}
    bool spawned = false;
  };
  struct Late : Logger {
    void on_draw() override {}
    void on_draw_screen() override {}
  };
  type<Spawner>("spawner");
  type<Late>("late");
  room("r", {{"spawner", 0, 0, {}}});
  game->start();
  take();
  frames(1);
  EXPECT_EQ(take(), (Log{"spawner:step", "late:create"}));
  frames(1);
  EXPECT_EQ(take(), (Log{"spawner:step", "late:step"}));
  frames(1);
  EXPECT_EQ(take(), (Log{"spawner:timer0", "spawner:step"})) << "paused by a timer, before the steps";
  frames(1);
  EXPECT_EQ(take(), (Log{"spawner:step"}));
  // The resume and the later destroy happen between frames, when no phase is running, and the next
  // frame must already take them into account.
  game->activate_all();
  frames(1);
  EXPECT_EQ(take(), (Log{"spawner:step", "late:step"}));
  game->instances("late")[0]->destroy();
  take();
  frames(1);
  EXPECT_EQ(take(), (Log{"spawner:step"}));
}

TEST_F(Engine, ChangeTypeKeepsThePlaceAndRunsTheNewCreation) {
  struct Lit : Logger {};
  struct Unlit : Logger {
    void on_step() override {
      log(*this, "step");
      // The replacement is created inside this call, so lit:create is logged before the handler
      // goes on. In the rest of the frame only the new object is drawn, and it gets no step until
      // the next one.
      game().change_type(*this, "lit");
      log(*this, "still running");  // the old object lives to the end of the frame
    }
  };
  type<Unlit>("unlit");
  type<Lit>("lit");
  room("r", {{"unlit", 30, 40, {}}});
  game->start();
  take();
  frames(1);
  EXPECT_EQ(take(), (Log{"unlit:step", "lit:create", "unlit:still running", "lit:draw", "lit:screen"}));
  ASSERT_EQ(game->count("lit"), 1);
  EXPECT_EQ(game->count("unlit"), 0);
  EXPECT_EQ(game->instances("lit")[0]->x, 30);
  EXPECT_EQ(game->instances("lit")[0]->y, 40);
}

TEST_F(Engine, ContactRunsEveryFrameOfOverlapFromTheFirst) {
  struct Runner : Logger {
    void on_create() override {
      set_sprite("box");
      speed = 10;
      // From x = 100 the runner moves 10 px a frame. At frame 8 it is at 20, just past the wall's
      // right edge of 19, and at frame 12 its own right edge is at -1, so neither frame has a
      // contact.
      direction = 180;  // left
      listen_contact("wall");
    }
    void on_draw() override {}
    void on_draw_screen() override {}
  };
  struct Wall : Logger {
    void on_draw() override {}
    void on_draw_screen() override {}
  };
  type<Runner>("runner");
  type<Wall>("wall");
  room("r", {{"runner", 100, 0, {}}, {"wall", 0, 0, {}}});
  game->start();
  take();
  std::vector<int> contact_frames;
  for (int f = 1; f <= 15; ++f) {
    frames(1);
    for (auto& s : take())
      if (s == "runner:contact-wall") contact_frames.push_back(f);
  }
  // Both boxes 20 wide: they overlap while -19 <= x <= 19, frames 9 (x = 10) to 11 (x = -10).
  EXPECT_EQ(contact_frames, (std::vector<int>{9, 10, 11}));
}

TEST_F(Engine, APressReachesEveryInstanceUnderThePointer) {
  type<Logger>("a");
  type<Logger>("b");
  room("r", {{"a", 0, 0, {}}, {"b", 10, 10, {}}, {"a", 100, 100, {}}});
  game->start();
  take();
  // The point lies in 0..19 and in 10..29, so both boxes there get the press in creation order and
  // neither keeps it from the other. The second "a", at 100, is out of reach.
  game->queue_press(15, 15);
  frames(1);
  Log presses;
  for (auto& s : take())
    if (s.find("press") != std::string::npos) presses.push_back(s);
  EXPECT_EQ(presses, (Log{"a:press", "b:press"}));
}

TEST_F(Engine, TimelineMomentsRunAtTheirFrameAndLoop) {
  rt::Timeline tl;
  tl.name = "beat";
  // The timeline ends with its last moment at position 2, so a lap takes three frames. Position 0
  // falls in frames 1, 4 and 7 and position 2 in frames 3 and 6, which makes five entries in seven
  // frames.
  tl.moments[0] = [](rt::Instance& i) { log(i, "m0"); };
  tl.moments[2] = [](rt::Instance& i) { log(i, "m2"); };
  game->add_timeline(tl);
  struct Player : Logger {
    void on_create() override {}
    void on_step() override {}
    void on_draw() override {}
    void on_draw_screen() override {}
  };
  type<Player>("p");
  room("r", {{"p", 0, 0, [this](rt::Instance& i) {
                i.timeline = game->timeline("beat");
                i.timeline_running = true;
                i.timeline_loop = true;
              }}});
  game->start();
  take();
  frames(7);
  EXPECT_EQ(take(), (Log{"p:m0", "p:m2", "p:m0", "p:m2", "p:m0"}));
}

TEST_F(Engine, DestroyRunsItsHandlerAndTheInstanceIsGoneAfterThePhase) {
  struct Doomed : Logger {
    void on_step() override {
      log(*this, "step");
      destroy();
      // The second call must not run on_destroy again. The instance is also out before the drawing
      // of the same frame, so no draw entry follows.
      destroy();  // twice is harmless
    }
  };
  type<Doomed>("d");
  room("r", {{"d", 0, 0, {}}});
  game->start();
  take();
  frames(2);
  EXPECT_EQ(take(), (Log{"d:step", "d:destroy"}));
  EXPECT_EQ(game->count("d"), 0);
}

TEST_F(Engine, ARoomChangeEndsAPauseAndKeepsQueuedResults) {
  struct Keeper : Logger {
    void on_create() override { persistent = true; }
    void on_async(const rt::AsyncEvent& e) override {
      log(*this, "async " + std::get<std::string>(e.at("id")));
      // The room asked for is the current one, and that still counts as a change, with a room_end
      // and a room_start for the keeper.
      if (std::get<std::string>(e.at("id")) == "1") game().goto_room("b");
    }
    void on_draw() override {}
    void on_draw_screen() override {}
    void on_step() override {}
  };
  EXPECT_EQ(game->room().width, 1024);  // before start: an empty room of the default size
  type<Keeper>("keeper");
  type<Logger>("pauser");
  room("a", {{"keeper", 0, 0, {}}, {"pauser", 0, 0, {}}});
  room("b");
  game->start();
  // This pauses the keeper, which still has to be carried into the next room and be active there,
  // while the one instance left running is not persistent and stays behind.
  game->deactivate_all_except(game->first("pauser"));
  game->goto_room("b");
  frames(1);
  ASSERT_EQ(game->room_name(), "b");
  EXPECT_EQ(game->count("keeper"), 1) << "the persistent instance runs again in the new room";
  take();
  game->send_async({{"id", std::string("1")}});
  game->send_async({{"id", std::string("2")}});
  // Two frames are needed because the first result's room change cuts the first frame short. The
  // second result stays queued through the change and is delivered in the new room.
  frames(2);
  EXPECT_EQ(take(), (Log{"keeper:async 1", "keeper:room_end", "keeper:room_start", "keeper:async 2"}));
}

TEST(SecondsToFrames, RoundsToTheNearestFrameHalvesAway) {
  struct Row {
    double seconds;
    int fps, frames;
  };
  // At 60 frames a second 0.125 s is 7.5 frames and becomes 8; at 30 it is 3.75 and becomes 4.
  // Cutting off the fraction would give 7 and 3.
  const Row rows[] = {{3, 60, 180}, {2, 60, 120}, {1, 60, 60}, {2.0 / 3, 60, 40}, {0.5, 60, 30}, {0.25, 60, 15}, {0.125, 60, 8}, {0.125, 30, 4}, {0, 60, 0}};
  for (const Row& r : rows) EXPECT_EQ(rt::seconds_to_frames(r.seconds, r.fps), r.frames) << r.seconds << "s at " << r.fps;
}

}  // namespace
