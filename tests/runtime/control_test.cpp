// The automation interface over a small game of its own: the replies, the errors, and what commands reach.
#include "runtime/control.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/game.h"
#include "runtime/headless/recording_canvas.h"
#include "runtime/headless/silent_audio.h"

namespace {

// A 40x20 box centred on its position; a press plays a click.
class Button : public rt::Instance {
 public:
  // The origin of sprButton is its middle and its box is 0..39 by 0..19, so a button at (100, 100)
  // covers 80..119 by 90..109. The middle of those inclusive edges is (99.5, 99.5), which is the
  // point the press replies give.
  void on_create() override { set_sprite("sprButton"); }
  void on_press() override {
    ++presses;
    game().mixer().play("sndClick", 50, false);
  }
  void on_release() override { ++releases; }
  int presses = 0, releases = 0;
};

class Marker : public rt::Instance {};  // no sprite, so no box

// Globals of three kinds; a value of another kind than the global's is refused.
class TestState : public rt::StateTable {
 public:
  // An unknown name gives nullopt, which the control interface turns into its "unknown name"
  // error.
  std::optional<rt::Value> get(const std::string& name) const override {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  // The kind is compared by the variant's index, so a number can replace only a number. "set nivel
  // hola" offers a string for a double and is refused with the old value still in place; an
  // unknown name is refused the same way.
  bool set(const std::string& name, const rt::Value& v) override {
    auto it = values.find(name);
    if (it == values.end() || it->second.index() != v.index()) return false;
    it->second = v;
    return true;
  }
  std::map<std::string, rt::Value> values{
      {"nivel", 1.0}, {"label", std::string("a")}, {"Nombre", std::vector<std::string>(3)}};
};

// The game holds pointers to the canvas, audio, store, manifest and table, and the control refers
// to the game. Members are destroyed in reverse order, so this order of declaration keeps what
// each one points to alive until it is gone.
struct ControlTest : ::testing::Test {
  rt::AssetManifest assets;
  rt::RecordingCanvas canvas;
  rt::SilentAudio audio;
  rt::MemoryStore store;
  TestState table;
  std::unique_ptr<rt::Game> game;
  std::unique_ptr<rt::Control> control;

  ControlTest() {
    rt::SpriteInfo button;
    button.name = "sprButton";
    button.width = 40;
    button.height = 20;
    button.xorig = 20;
    button.yorig = 10;
    button.bbox = {0, 0, 39, 19};
    assets.add_sprite(button);
    game = std::make_unique<rt::Game>(rt::Backends{&canvas, &audio, &store, nullptr, &assets, [] { return 1u; }});
    game->register_type<Button>("Button");
    game->register_type<Marker>("Marker");
    // The first room added is the one start() enters, so every test begins in First at frame 0
    // with two buttons and one marker.
    game->add_room(rt::RoomDef{"First", 1024, 768, 60, rt::kWhite,
                               {{"Button", 100, 100, {}}, {"Button", 300, 100, {}}, {"Marker", 5, 5, {}}}});
    game->add_room(rt::RoomDef{"Second", 1024, 768, 60, rt::kWhite, {{"Button", 500, 500, {}}}});
    game->set_state(&table);
    game->start();
    control = std::make_unique<rt::Control>(*game);
  }

  std::string ask(const std::string& line) { return control->handle(line); }
  // The index counts active instances only, so it shifts once something is deactivated; take the
  // reference before that. at() throws on an index out of range, and the cast holds because only
  // the Button class is registered under this name.
  Button& button(int k) { return *static_cast<Button*>(game->instances("Button").at(k)); }
};

struct Exchange {
  std::string command, reply;
};

// The commands share one game and run in order, so each reply depends on those before it: "frames
// 3" leads to frame 3, the tap runs two more to reach 5, and goto runs one to reach 6. A command
// added or moved here changes the frame numbers and sounds expected further down.
TEST_F(ControlTest, EveryCommandAnswersItsShape) {
  // For set, the rest of the line is the value: blanks at its end are dropped, the two inside
  // "hola  mundo" stay, and quotes keep "7" a string. A screenshot path may likewise hold a space.
  const Exchange cases[] = {
      {"room", R"({"frame": 0, "room": "First"})"},
      {"frames 3", R"({"frame": 3, "room": "First"})"},
      {"frames 0", R"({"frame": 3, "room": "First"})"},
      {"press Button", R"({"ok": true, "x": 99.5, "y": 99.5})"},
      {"release Button 1", R"({"ok": true, "x": 299.5, "y": 99.5})"},
      {"press-at 10 20.5", R"({"ok": true, "x": 10, "y": 20.5})"},
      {"release-at -3 700", R"({"ok": true, "x": -3, "y": 700})"},
      {"tap Button 1", R"({"ok": true, "x": 299.5, "y": 99.5, "frame": 5, "room": "First"})"},
      {"get nivel", R"({"nivel": 1})"},
      {"get Nombre", R"({"Nombre": ["", "", ""]})"},
      {"set nivel 7", R"({"ok": true, "nivel": 7})"},
      {"set nivel -2.25", R"({"ok": true, "nivel": -2.25})"},
      {"set label hola  mundo ", R"({"ok": true, "label": "hola  mundo"})"},
      {R"(set label "")", R"({"ok": true, "label": ""})"},
      {R"(set label "7")", R"({"ok": true, "label": "7"})"},
      {R"(set Nombre ["A", "ñ", "\""])", R"({"ok": true, "Nombre": ["A", "ñ", "\""]})"},
      {"instances Marker", R"({"ok": true, "instances": [{"type": "Marker", "x": 5, "y": 5, "box": null, "active": true, "frame": 0}]})"},
      {"instances Button",
       R"({"ok": true, "instances": [{"type": "Button", "x": 100, "y": 100, "box": [80, 90, 119, 109], "active": true, "frame": 0}, )"
       R"({"type": "Button", "x": 300, "y": 100, "box": [280, 90, 319, 109], "active": true, "frame": 0}]})"},
      // The press on Button 0 and the tap on Button 1 both landed in frame 4.
      {"sounds",
       R"({"started": [{"name": "sndClick", "priority": 50, "loop": false}, {"name": "sndClick", "priority": 50, "loop": false}], )"
       R"("playing": [{"name": "sndClick", "priority": 50, "loop": false, "paused": false}, )"
       R"({"name": "sndClick", "priority": 50, "loop": false, "paused": false}]})"},
      {"screenshot /tmp/a b.png", R"({"ok": true, "file": "/tmp/a b.png"})"},
      {"goto Second", R"({"ok": true, "frame": 6, "room": "Second"})"},
      {"quit", R"({"ok": true})"},
  };
  for (const Exchange& c : cases) EXPECT_EQ(ask(c.command), c.reply) << c.command;
  // The quit command answers like any other and leaves a flag for the caller to read.
  EXPECT_TRUE(control->quit());
  EXPECT_EQ(canvas.captures, std::vector<std::string>{"/tmp/a b.png"});
}

TEST_F(ControlTest, BadCommandsAnswerAnErrorAndChangeNothing) {
  // Among these are an index one past the last button, words too many or too few, a command in
  // capitals, coordinates that are not finite, a value of the wrong kind and a list without its
  // closing bracket.
  const std::string bad[] = {"",
                             "   ",
                             "jump",
                             "FRAMES 1",
                             "frames",
                             "frames -1",
                             "frames 1.5",
                             "frames 1 2",
                             "press",
                             "press Nope",
                             "press Button 2",
                             "press Button -1",
                             "press Button x",
                             "press Button 0 1",
                             "tap Nope",
                             "press-at 1",
                             "press-at a b",
                             "press-at nan 1",
                             "release-at 1 inf",
                             "get",
                             "get nope",
                             "get nivel label",
                             "set nope 1",
                             "set nivel",
                             "set nivel hola",
                             R"(set Nombre ["A")",
                             "goto",
                             "goto Nowhere",
                             "instances Nope",
                             "sounds now",
                             "screenshot",
                             "room now",
                             "quit now"};
  for (const std::string& line : bad) {
    const std::string reply = ask(line);
    // rfind with position 0 can match only at the start, so this asks whether the reply begins as
    // an error object and leaves its wording to the next test.
    EXPECT_EQ(reply.rfind(R"({"error": ")", 0), 0u) << line << " -> " << reply;
  }
  // One game took all the bad lines, so a frame count still at 0 shows that none of them ran a
  // frame.
  EXPECT_EQ(ask("room"), R"({"frame": 0, "room": "First"})");
  EXPECT_EQ(ask("get nivel"), R"({"nivel": 1})");
  EXPECT_EQ(button(0).presses + button(1).presses, 0);
  EXPECT_FALSE(control->quit());
}

TEST_F(ControlTest, ErrorsNameWhatWasWrong) {
  EXPECT_EQ(ask("jump 3"), R"({"error": "unknown command: jump"})");
  EXPECT_EQ(ask("press Nope"), R"({"error": "unknown type: Nope"})");
  EXPECT_EQ(ask("get nope"), R"({"error": "unknown name: nope"})");
  EXPECT_EQ(ask("goto Nowhere"), R"({"error": "unknown room: Nowhere"})");
  // The table is detached only after the unknown-name case, which needs one to look the name up
  // in. From here both get and set report the missing state before they look at any name.
  game->set_state(nullptr);
  EXPECT_EQ(ask("get nivel"), R"({"error": "no shared state"})");
  EXPECT_EQ(ask("set nivel 1"), R"({"error": "no shared state"})");
  canvas.fail_capture = true;
  EXPECT_EQ(ask("screenshot /nowhere/x.png"), R"({"error": "cannot write /nowhere/x.png"})");
}

TEST_F(ControlTest, PressReachesTheInstanceInTheNextFrame) {
  ask("press Button 1");
  EXPECT_EQ(button(1).presses, 0) << "queued, not run at once";
  ask("frames 1");
  EXPECT_EQ(button(1).presses, 1);
  EXPECT_EQ(button(0).presses, 0);
  ask("release Button 1");
  ask("frames 1");
  EXPECT_EQ(button(1).releases, 1);

  // A tap runs its own two frames, one for the press and one for the release, so the count goes
  // from 2 to 4 and both handlers have run by the time it answers.
  ask("tap Button 0");
  EXPECT_EQ(button(0).presses, 1);
  EXPECT_EQ(button(0).releases, 1);
  EXPECT_EQ(game->frame_count(), 4);

  ask("press-at 300 100");
  // A point outside the 1024x768 room is accepted and reaches nobody. Only the press at (300,
  // 100), inside 280..319 by 90..109, adds to the second button's count.
  ask("press-at 2000 2000");
  ask("frames 1");
  EXPECT_EQ(button(1).presses, 2);
}

TEST_F(ControlTest, PressCountsOnlyActiveInstances) {
  Button& first = button(0);
  game->deactivate_all_except(&button(1));
  // With the first button paused, index 0 means the second one, hence x = 299.5, and index 1 no
  // longer exists. The instances command differs: it lists paused ones too, marked as not active.
  EXPECT_EQ(ask("press Button 0"), R"({"ok": true, "x": 299.5, "y": 99.5})");
  EXPECT_EQ(ask("press Button 1").rfind(R"({"error")", 0), 0u);
  const std::string listed = ask("instances Button");
  EXPECT_NE(listed.find(R"("x": 100, "y": 100, "box": [80, 90, 119, 109], "active": false)"), std::string::npos)
      << listed;
  ask("frames 1");
  EXPECT_EQ(first.presses, 0);
}

TEST_F(ControlTest, SoundsListStartsSinceLastAskAndEveryPlayingCopy) {
  ask("press Button 0");
  ask("press Button 1");
  ask("frames 1");
  const std::string copy = R"({"name": "sndClick", "priority": 50, "loop": false, "paused": false})";
  const std::string start = R"({"name": "sndClick", "priority": 50, "loop": false})";
  EXPECT_EQ(ask("sounds"), R"({"started": [)" + start + ", " + start + R"(], "playing": [)" + copy + ", " + copy + "]}");
  // Asking empties the list of starts but does not touch the playing sounds, so a second ask
  // without a frame between shows no start and the same two copies.
  EXPECT_EQ(ask("sounds"), R"({"started": [], "playing": [)" + copy + ", " + copy + "]}");
  game->mixer().pause_all();
  EXPECT_NE(ask("sounds").find(R"("paused": true)"), std::string::npos);
  // The sounds are resumed before the wait so that they can run out: 40 frames at 60 a second are
  // about 0.67 s, longer than the half second each lasts.
  game->mixer().resume_all();
  ask("frames 40");  // an unknown sound lasts half a second
  EXPECT_EQ(ask("sounds"), R"({"started": [], "playing": []})");
}

TEST_F(ControlTest, GotoAnswersTheNewRoom) {
  // A room change takes effect in a frame, so goto runs one before it answers. The reply can then
  // name the new room, and the next press already finds the button at (500, 500).
  EXPECT_EQ(ask("goto Second"), R"({"ok": true, "frame": 1, "room": "Second"})");
  EXPECT_EQ(game->count("Button"), 1);
  EXPECT_EQ(ask("press Button"), R"({"ok": true, "x": 499.5, "y": 499.5})");
}

// `run MS` plays the player's loop through the platform's hooks: input, a frame, the wait for the next one;
// a window closed by the player ends the run. Its bound is the most frames one command runs, at the room's rate.
TEST_F(ControlTest, RunPacesEveryFrameThroughTheHooksAndEndsWhenTheWindowCloses) {
  game->add_room(rt::RoomDef{"Slow", 1024, 768, 30, rt::kWhite, {}});
  std::vector<std::string> calls;
  // The first hook says whether to go on. Its fourth call is the seventh entry in the list and
  // returns false, so the run stops after three frames, far short of the 3600 that 60000 ms would
  // take.
  rt::Control paced(*game, rt::Pacing{[&] {
                                        calls.push_back("input");
                                        return calls.size() < 7;
                                      },
                                      [&] { calls.push_back("wait"); }});
  EXPECT_EQ(paced.handle("run 60000"), R"({"frame": 3, "room": "First"})");
  EXPECT_EQ(calls, (std::vector<std::string>{"input", "wait", "input", "wait", "input", "wait", "input"}));
  // The bound is 100000 frames in milliseconds, rounded down: 1666666 at 60 frames a second and
  // 3333333 at 30. It follows the current room, so the second figure applies only after the goto,
  // which itself adds frame 4.
  const Exchange cases[] = {
      {"run", R"({"error": "usage: run MS"})"},
      {"run soon", R"({"error": "usage: run MS"})"},
      {"run 5 6", R"({"error": "usage: run MS"})"},
      {"run -5", R"({"error": "usage: run MS"})"},
      {"run 1666667", R"({"error": "run MS: MS is at most 1666666"})"},
      {"goto Slow", R"({"ok": true, "frame": 4, "room": "Slow"})"},
      {"run 3333334", R"({"error": "run MS: MS is at most 3333333"})"},
  };
  for (const Exchange& c : cases) EXPECT_EQ(paced.handle(c.command), c.reply) << c.command;
}

// Without hooks a run plays its frames back to back for the time it was given.
TEST_F(ControlTest, RunWithoutHooksPlaysFramesForItsTime) {
  // How many frames fit into 20 ms depends on the machine, so only the end of the reply is fixed,
  // and the count need only be above zero.
  const std::string reply = ask("run 20");
  EXPECT_NE(reply.find(R"(, "room": "First"})"), std::string::npos) << reply;
  EXPECT_GT(game->frame_count(), 0);
}

// Every command answers soon, whatever it asks.
TEST_F(ControlTest, HugeRequestsAnswerAnErrorAndRunNothing) {
  // Eight characters plus 65536 blanks exceed the limit by eight, although the command without its
  // padding would be valid.
  const std::string long_line = "frames 1" + std::string(rt::Control::kMaxLineBytes, ' ');
  const Exchange cases[] = {
      {"frames 9223372036854775807", R"({"error": "frames N: N is at most 100000"})"},
      {"frames 9223372036854775808", R"({"error": "usage: frames N"})"},
      {"frames 100001", R"({"error": "frames N: N is at most 100000"})"},
      {long_line, R"({"error": "line longer than 65536 bytes"})"},
      {"set label " + std::string(rt::Control::kMaxLineBytes, 'a'), R"({"error": "line longer than 65536 bytes"})"},
  };
  for (const Exchange& c : cases) EXPECT_EQ(ask(c.command), c.reply) << c.command.substr(0, 40);
  EXPECT_EQ(ask("room"), R"({"frame": 0, "room": "First"})");
  EXPECT_EQ(ask("get label"), R"({"label": "a"})");
  // Cut to exactly 65536 bytes, the same line is accepted and runs its one frame, so the limit
  // itself is still allowed.
  EXPECT_EQ(ask(long_line.substr(0, rt::Control::kMaxLineBytes)), R"({"frame": 1, "room": "First"})");
}

// Lines as the program reads them from its standard input, fed through a pipe.
std::vector<std::string> lines_read_from(const std::string& input) {
  int fds[2];
  if (::pipe(fds) != 0) return {"no pipe"};
  // The writer needs its own thread because a pipe holds a limited amount: with inputs of several
  // times 65536 bytes, a write on the reading thread would block before anything was read.
  std::thread writer([&] {
    for (std::size_t sent = 0; sent < input.size();) {
      // write may take only part of the data, so the loop goes on from what was sent. Closing the
      // write end afterwards is what lets the reader see the end of the input.
      ssize_t n = ::write(fds[1], input.data() + sent, input.size() - sent);
      if (n <= 0) break;
      sent += std::size_t(n);
    }
    ::close(fds[1]);
  });
  rt::LineReader reader(fds[0]);
  std::vector<std::string> lines;
  std::string line;
  while (reader.next(line, 5000) == rt::LineReader::Line) lines.push_back(line);
  // The join comes before the read end is closed, since a write to a pipe without a reader raises
  // SIGPIPE. The thread also uses this function's locals by reference and must not outlive them.
  writer.join();
  ::close(fds[0]);
  return lines;
}

TEST(LineReader, AnOverlongLineIsCutForItsErrorAndTheNextLineReadsWhole) {
  const std::size_t max = rt::Control::kMaxLineBytes;
  const std::string input = std::string(3 * max, 'x') + "\nroom\r\n" + std::string(max, 'y') + "\n" +
                            std::string(max + 5, 'z') + "\nlast";
  // An overlong line keeps max + 1 bytes, just enough for handle() to see it as too long, and the
  // rest up to the newline is dropped. A line of exactly max bytes stays whole, the carriage
  // return is left on, and a last line without a newline still counts.
  const std::vector<std::string> expected = {std::string(max + 1, 'x'), "room\r", std::string(max, 'y'),
                                             std::string(max + 1, 'z'), "last"};
  EXPECT_EQ(lines_read_from(input), expected);
}

TEST(LineReader, AnOverlongLastLineWithoutNewlineEndsTheInput) {
  const std::size_t max = rt::Control::kMaxLineBytes;
  // The overlong tail comes back once, cut to max + 1 bytes; its other nine bytes do not turn up
  // as a further line.
  const std::vector<std::string> expected = {"room", std::string(max + 1, 'x')};
  EXPECT_EQ(lines_read_from("room\n" + std::string(max + 10, 'x')), expected);
}

TEST(Json, StringsAreEscapedAndStayUtf8) {
  // Bytes that are not valid UTF-8 become one replacement character each, so the overlong pair C0
  // AF gives two and a surrogate's three bytes give three. Strings with an explicit length keep
  // the zero byte that would otherwise end the literal.
  const std::pair<std::string, std::string> cases[] = {
      {"plain", R"("plain")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"line\nnext\ttab\r", R"("line\nnext\ttab\r")"},
      {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\x7f\""},
      {"Próximo ♪ 𝄞", "\"Próximo ♪ 𝄞\""},
      {"bad\xff", R"("bad\ufffd")"},
      {"cut\xc3", R"("cut\ufffd")"},
      {"\xc0\xaf", R"("\ufffd\ufffd")"},
      {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},  // a lone surrogate
      {std::string("nul\0x", 5), R"("nul\u0000x")"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(rt::json_string(in), out);
}

TEST(Json, WholeNumbersHaveNoDecimals) {
  // JSON has no NaN or infinity, so both become null. Negative zero loses its sign, and a whole
  // number as large as 1e20 is written with an exponent.
  const std::pair<double, std::string> cases[] = {
      {0, "0"}, {-0.0, "0"}, {3, "3"}, {-113, "-113"}, {16777215, "16777215"}, {2.5, "2.5"},
      {0.1, "0.1"}, {1e20, "1e+20"}, {std::nan(""), "null"}, {1.0 / 0.0, "null"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(rt::json_number(in), out) << in;
}

}  // namespace
