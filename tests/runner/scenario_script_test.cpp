// Reading scenario scripts: every command with its arguments, and one clear message with
// file and line for any mistake.
#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

#include "platform/runner/scenario_script.h"

namespace {

eng::ScriptCommand only(const std::string& line) {
    std::string error;
    const auto script = eng::parseScript(line, "t.scenario", error);
    EXPECT_TRUE(script.has_value()) << error;
    if (!script || script->commands.size() != 1) {
        ADD_FAILURE() << "expected one command from: " << line;
        return {};
    }
    return script->commands[0];
}

TEST(ScriptParse, PointerCommands) {
    auto c = only("press Canvas/Bg1/obj3");
    EXPECT_EQ(c.op, eng::ScriptOp::Press);
    EXPECT_EQ(c.path, "Canvas/Bg1/obj3");
    c = only("  release \"Canvas/Play Button\"  ");
    EXPECT_EQ(c.op, eng::ScriptOp::Release);
    EXPECT_EQ(c.path, "Canvas/Play Button");
    c = only("click Canvas/Play Button");
    EXPECT_EQ(c.path, "Canvas/Play Button");
    c = only("drag \"Canvas/inventory/Boxes/0 box\" to Canvas/Bg1/door2");
    EXPECT_EQ(c.op, eng::ScriptOp::Drag);
    EXPECT_EQ(c.path, "Canvas/inventory/Boxes/0 box");
    EXPECT_EQ(c.path2, "Canvas/Bg1/door2");
    EXPECT_EQ(c.steps, eng::kDefaultDragSteps);
    EXPECT_FALSE(c.toPoint);
    c = only("drag A to B over 30");
    EXPECT_EQ(c.path2, "B");
    EXPECT_EQ(c.steps, 30);
    c = only("drag \"A b\" to -1.5 2 over 12");
    EXPECT_EQ(c.path, "A b");
    EXPECT_TRUE(c.toPoint);
    EXPECT_EQ(c.point, (eng::Vec2{-1.5f, 2}));
    EXPECT_EQ(c.steps, 12);
    c = only("pointer 640 360.5");
    EXPECT_EQ(c.op, eng::ScriptOp::Pointer);
    EXPECT_EQ(c.point, (eng::Vec2{640, 360.5f}));
    EXPECT_EQ(only("down").op, eng::ScriptOp::Down);
    EXPECT_EQ(only("up").op, eng::ScriptOp::Up);
    EXPECT_EQ(only("key escape").key, eng::Key::Escape);
    EXPECT_EQ(only("key F11").key, eng::Key::F11);
}

TEST(ScriptParse, TimeInFrames) {
    EXPECT_EQ(only("wait 0.5").frames, 30);
    EXPECT_EQ(only("wait 0.3").frames, 18);
    EXPECT_EQ(only("wait 0").frames, 0);
    EXPECT_EQ(only("wait 1.01").frames, 61);  // rounded to the nearest frame
    EXPECT_EQ(only("frames 7").frames, 7);
    EXPECT_EQ(only("frames 7").op, eng::ScriptOp::Frames);
}

// Every field of a command that its line sets (not its line number and source), one per
// line, so that a wrong parse shows which field differs.
std::string fields(const eng::ScriptCommand& c) {
    std::ostringstream o;
    o << std::setprecision(9) << "op " << static_cast<int>(c.op) << "\npath '" << c.path << "'\npath2 '" << c.path2
      << "'\ncomponent '" << c.component << "'\nfield '" << c.field << "'\ntext '" << c.text << "'\nvalue '"
      << c.value << "'\npoint " << c.point.x << " " << c.point.y << "\ntoPoint " << c.toPoint << "\nsteps "
      << c.steps << "\nworld " << c.world << "\nvector " << c.vector.x << " " << c.vector.y << " " << c.vector.z
      << "\nhasZ " << c.hasZ << "\ntolerance " << c.tolerance << "\nkey " << static_cast<int>(c.key)
      << "\nframes " << c.frames << "\ncount " << c.count << "\nnext " << c.next << "\n";
    return o.str();
}

using Op = eng::ScriptOp;

// A command as a line should read: the fields it names, the others as a default command has them.
struct Want {
    eng::ScriptCommand c;
    explicit Want(Op op) { c.op = op; }
    Want& path(std::string v) { c.path = std::move(v); return *this; }
    Want& component(std::string v) { c.component = std::move(v); return *this; }
    Want& field(std::string v) { c.field = std::move(v); return *this; }
    Want& text(std::string v) { c.text = std::move(v); return *this; }
    Want& value(std::string v) { c.value = std::move(v); return *this; }
    Want& world(bool v) { c.world = v; return *this; }
    Want& vector(eng::Vec3 v) { c.vector = v; return *this; }
    Want& hasZ(bool v) { c.hasZ = v; return *this; }
    Want& tolerance(float v) { c.tolerance = v; return *this; }
    Want& count(int v) { c.count = v; return *this; }
    Want& next() { c.next = true; return *this; }
};

struct ExpectLine {
    const char* line;
    Want want;
};

const ExpectLine kExpectLines[] = {
    {"expect field Canvas/Bg1 Bg_Enter left_bg_num == 2",
     Want(Op::ExpectField).path("Canvas/Bg1").component("Bg_Enter").field("left_bg_num").value("2")},
    {"expect field \"Canvas/Play Button\" Btn label == \"  spaced  \"",
     Want(Op::ExpectField).path("Canvas/Play Button").component("Btn").field("label").value("  spaced  ")},
    {"expect global code_arr[3] == true", Want(Op::ExpectGlobal).text("code_arr[3]").value("true")},
    // The first standalone == separates.
    {"expect text Canvas/Score Text == Score: 10 == ten",
     Want(Op::ExpectText).path("Canvas/Score Text").value("Score: 10 == ten")},
    {"expect text Canvas/Empty ==", Want(Op::ExpectText).path("Canvas/Empty").value("")},
    {"expect text Canvas/A == a==b", Want(Op::ExpectText).path("Canvas/A").value("a==b")},
    {"expect log saved 105 flags", Want(Op::ExpectLog).text("saved 105 flags")},
    {"expect no log error", Want(Op::ExpectNoLog).text("error")},
    {"expect sound Dooropen_snd", Want(Op::ExpectSound).text("Dooropen_snd")},
    {"expect no sound Bg_snd", Want(Op::ExpectNoSound).text("Bg_snd")},
    {"expect url youtube.com", Want(Op::ExpectUrl).text("youtube.com")},
    {"expect page SyncFiles()", Want(Op::ExpectPage).text("SyncFiles()")},
    // Counted: a whole number after a standalone ==; anything else stays part of the text.
    {"expect log down Front == 2", Want(Op::ExpectLog).text("down Front").count(2)},
    {"expect page SyncFiles() == 0", Want(Op::ExpectPage).text("SyncFiles()").count(0)},
    {"expect log score == high", Want(Op::ExpectLog).text("score == high")},
    {"expect log score == -1", Want(Op::ExpectLog).text("score == -1")},
    {"expect log \"a == 1\"", Want(Op::ExpectLog).text("a == 1")},
    {"expect log \"a == 1\" == 3", Want(Op::ExpectLog).text("a == 1").count(3)},
    {"expect next log down Front", Want(Op::ExpectLog).text("down Front").next()},
    {"expect next page \"front_page(Front)\"", Want(Op::ExpectPage).text("front_page(Front)").next()},
    {"expect active Canvas/Bg1", Want(Op::ExpectActive).path("Canvas/Bg1")},
    {"expect inactive Canvas/Bg1", Want(Op::ExpectInactive).path("Canvas/Bg1")},
    {"expect playing Bg_snd", Want(Op::ExpectPlaying).text("Bg_snd")},
    {"expect not playing Bg_snd", Want(Op::ExpectNotPlaying).text("Bg_snd")},
    {"expect children inventory/Boxes == 5", Want(Op::ExpectChildren).path("inventory/Boxes").value("5")},
    {"expect collider \"Bg1/a b\" == off", Want(Op::ExpectCollider).path("Bg1/a b").value("off")},
    // Positions and scales: local unless `world`, z optional, a default tolerance.
    {"expect position Bg1/obj3 == 1.5 -2",
     Want(Op::ExpectPosition).path("Bg1/obj3").vector(eng::Vec3{1.5f, -2, 0}).tolerance(eng::kDefaultTolerance)},
    {"expect world scale \"Bg1/a b\" == 1 2 3 within 0.25",
     Want(Op::ExpectScale).path("Bg1/a b").world(true).vector(eng::Vec3{1, 2, 3}).hasZ(true).tolerance(0.25f)},
    {"expect local position A == 0 0",
     Want(Op::ExpectPosition).path("A").vector(eng::Vec3{0, 0, 0}).tolerance(eng::kDefaultTolerance)},
    // A screenshot's name without ".png", folders kept.
    {"screenshot title.png", Want(Op::Screenshot).text("title")},
    {"screenshot end/score", Want(Op::Screenshot).text("end/score")},
};

TEST(ScriptParse, Expectations) {
    for (const ExpectLine& c : kExpectLines) EXPECT_EQ(fields(only(c.line)), fields(c.want.c)) << c.line;
}

TEST(ScriptParse, HeaderDirectivesCommentsAndLines) {
    std::string error;
    const auto script = eng::parseScript(
        "# a comment\n\nscene ../content\nplatform android\ndata-dir saves\ndata-from fixtures/resume\nseed 42\ntest-mode\n"
        "language pt-BR\n   # indented comment\nclick A\r\n\nexpect active B\n",
        "dir/sub/t.scenario", error);
    ASSERT_TRUE(script.has_value()) << error;
    EXPECT_EQ(script->dir, "dir/sub");
    EXPECT_EQ(script->scene, "../content");
    EXPECT_EQ(script->platform, eng::PlatformKind::Android);
    EXPECT_EQ(script->dataDir, "saves");
    EXPECT_EQ(script->dataFrom, "fixtures/resume");
    EXPECT_EQ(script->seed, 42u);
    EXPECT_TRUE(script->testMode);
    EXPECT_EQ(script->language, "pt-BR");
    ASSERT_EQ(script->commands.size(), 2u);
    EXPECT_EQ(script->commands[0].line, 11);
    EXPECT_EQ(script->commands[0].path, "A");
    EXPECT_EQ(script->commands[0].source, "click A");
    EXPECT_EQ(script->commands[1].line, 13);
    EXPECT_EQ(eng::parseScript("frames 1", "t.scenario", error)->dir, ".");
    EXPECT_FALSE(eng::parseScript("frames 1", "t.scenario", error)->testMode);
}

// Jumping: 'goto room N [view Z]' anywhere, 'state FILE' in the header only.
TEST(ScriptParse, GotoRoomAndState) {
    auto c = only("goto room 3");
    EXPECT_EQ(c.op, eng::ScriptOp::GotoRoom);
    EXPECT_EQ(c.room, 3);
    EXPECT_EQ(c.zoom, 0);
    c = only("goto room 12 view 40");
    EXPECT_EQ(c.room, 12);
    EXPECT_EQ(c.zoom, 40);
    std::string error;
    const auto script = eng::parseScript("state saves/solved.json\nframes 1\n", "t", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->stateFile, "saves/solved.json");
    const std::pair<const char*, const char*> bad[] = {
        {"goto room", "t:1: expected 'goto room N [view Z]'"},
        {"goto room 0", "t:1: expected 'goto room N [view Z]'"},
        {"goto 3", "t:1: expected 'goto room N [view Z]'"},
        {"goto room 3 view", "t:1: expected 'goto room N [view Z]'"},
        {"goto room 3 view 0", "t:1: expected 'goto room N [view Z]'"},
        {"goto room -2", "t:1: expected 'goto room N [view Z]'"},
        {"state", "t:1: 'state' needs a value"},
        {"frames 1\nstate s.json", "t:2: 'state' must come before the first command"},
        {"language", "t:1: 'language' needs a value"},
        {"frames 1\nlanguage de", "t:2: 'language' must come before the first command"},
    };
    for (const auto& [text, message] : bad) {
        EXPECT_FALSE(eng::parseScript(text, "t", error)) << text;
        EXPECT_EQ(error, message);
    }
}

constexpr const char* kDragUsage = "expected 'drag PATH to PATH [over N]' or 'drag PATH to X Y [over N]' (world units)";

struct BadLine {
    std::string text;
    std::string message;  // the whole message after "FILE:LINE: "
    int line = 2;
};

TEST(ScriptParse, MistakesNameFileAndLine) {
    const BadLine cases[] = {
        {"jump A", "unknown command 'jump'"},
        {"press", "press needs an object path"},
        {"click \"A", "click needs an object path", 2},
        {"drag A B", kDragUsage},
        {"drag A to", kDragUsage},
        {"drag \"A to B", kDragUsage},
        {"drag A to 1 2 3", kDragUsage},
        {"drag A to 1 y", kDragUsage},
        {"drag A to B over 0", "'over' needs a number of frames from 1 to 600"},
        {"drag A to B over 601", "'over' needs a number of frames from 1 to 600"},
        {"pointer 1", "expected 'pointer X Y' in reference pixels"},
        {"pointer x 2", "expected 'pointer X Y' in reference pixels"},
        {"pointer 1 nan", "expected 'pointer X Y' in reference pixels"},
        {"down now", "'down' takes no arguments"},
        {"key space", "unknown key 'space' (expected escape or f11)"},
        {"wait", "'wait' needs seconds (0 or more)"},
        {"wait -1", "'wait' needs seconds (0 or more)"},
        {"wait 1s", "'wait' needs seconds (0 or more)"},
        {"wait 100000", "'wait' runs 0 to 100000 frames"},
        {"frames 2.5", "'frames' needs a whole number"},
        {"frames 100001", "'frames' runs 0 to 100000 frames"},
        {"screenshot", "screenshot needs a text"},
        {"screenshot ../x", "screenshot \"../x\" climbs out with \"..\"; expected a path inside the folder"},
        {"screenshot shots/../../x.png", "screenshot \"shots/../../x\" climbs out with \"..\"; expected a path inside the folder"},
        {"screenshot ..\\x", "screenshot \"..\\x\" climbs out with \"..\"; expected a path inside the folder"},
        {"screenshot /tmp/x", "screenshot \"/tmp/x\" is absolute; expected a path inside the folder"},
        {"screenshot C:x", "screenshot \"C:x\" has a ':' (a drive or root part); expected a path inside the folder"},
        {"expect", "unknown expectation '' (expected active, inactive, field, global, text, position, scale, world, local, children, collider, playing, not, log, next, no, sound, url or page)"},
        {"expect visible A", "unknown expectation 'visible' (expected active, inactive, field, global, text, position, scale, world, local, children, collider, playing, not, log, next, no, sound, url or page)"},
        {"expect position A 1 2", "expected 'expect position PATH == X Y [Z] [within T]'"},
        {"expect position A == 1", "expected 'expect position PATH == X Y [Z] [within T]'"},
        {"expect world scale A == 1 2 3 4", "expected 'expect world scale PATH == X Y [Z] [within T]'"},
        {"expect position A == 1 2 within -1", "'within' needs a tolerance of 0 or more"},
        {"expect world size A == 1 2", "expected 'expect world position' or 'expect world scale'"},
        {"expect children A == two", "expected 'expect children PATH == N'"},
        {"expect collider A == maybe", "expected 'expect collider PATH == on|off|none'"},
        {"expect not sound x", "expected 'expect not playing NAME'"},
        {"expect playing", "expect playing needs a text"},
        {"expect active", "expect active needs an object path"},
        {"expect field A B == 1", "expected 'expect field PATH COMPONENT FIELD == VALUE'"},
        {"expect field A B C 1", "expected 'expect field ... == VALUE'"},
        {"expect global a b == 1", "expected 'expect global NAME == VALUE'"},
        {"expect global x==1", "expected 'expect global ... == VALUE'"},
        {"expect text == x", "expect text needs an object path"},
        {"expect no thing", "expected 'expect no log TEXT' or 'expect no sound NAME'"},
        {"expect log", "expect log needs a text"},
        {"expect page == 2", "expect page needs a text"},
        {"expect log \"a\" == x", "expected 'expect log TEXT' or 'expect log TEXT == N'"},
        {"expect log \"a\" 2", "expected 'expect log TEXT' or 'expect log TEXT == N'"},
        {"expect log a == 1000001", "expected 'expect log TEXT' or 'expect log TEXT == N'"},
        {"expect next sound x", "expected 'expect next log TEXT' or 'expect next page TEXT'"},
        {"expect next log", "expect next log needs a text"},
        {"platform phone", "unknown platform 'phone' (expected desktop, web or android)"},
        {"seed -3", "seed needs a whole number, got '-3'"},
        {"scene", "'scene' needs a value"},
        {"test-mode on", "'test-mode' takes no value"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto script = eng::parseScript("# header\n" + c.text + "\nclick A\n", "s/t.scenario", error);
        EXPECT_FALSE(script.has_value()) << c.text;
        EXPECT_EQ(error, "s/t.scenario:" + std::to_string(c.line) + ": " + c.message) << c.text;
    }
}

TEST(ScriptParse, HeaderDirectivesBelongAtTheTop) {
    std::string error;
    EXPECT_FALSE(eng::parseScript("click A\nscene x\n", "t", error));
    EXPECT_EQ(error, "t:2: 'scene' must come before the first command");
    EXPECT_FALSE(eng::parseScript("platform web\nplatform android\n", "t", error));
    EXPECT_EQ(error, "t:2: 'platform' is given twice");
    EXPECT_FALSE(eng::parseScript("click A\ntest-mode\n", "t", error));
    EXPECT_EQ(error, "t:2: 'test-mode' must come before the first command");
}

TEST(ScriptParse, EveryMistakeIsReportedWithItsLine) {
    std::string error;
    EXPECT_FALSE(eng::parseScript("click A\nfly\nwait soon\n\nexpect log\nframes 1\n", "t", error));
    EXPECT_EQ(error, "t:2: unknown command 'fly'\nt:3: 'wait' needs seconds (0 or more)\nt:5: expect log needs a text");
    // A command line that did not read still counts as the first command.
    EXPECT_FALSE(eng::parseScript("fly\nseed 3\n", "t", error));
    EXPECT_EQ(error, "t:1: unknown command 'fly'\nt:2: 'seed' must come before the first command");
}

}  // namespace
