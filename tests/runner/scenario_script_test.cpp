// Reading scenario scripts: every command with its arguments, and one clear message with
// file and line for any mistake.
#include <gtest/gtest.h>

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

TEST(ScriptParse, Expectations) {
    auto c = only("expect field Canvas/Bg1 Bg_Enter left_bg_num == 2");
    EXPECT_EQ(c.op, eng::ScriptOp::ExpectField);
    EXPECT_EQ(c.path, "Canvas/Bg1");
    EXPECT_EQ(c.component, "Bg_Enter");
    EXPECT_EQ(c.field, "left_bg_num");
    EXPECT_EQ(c.value, "2");
    c = only("expect field \"Canvas/Play Button\" Btn label == \"  spaced  \"");
    EXPECT_EQ(c.path, "Canvas/Play Button");
    EXPECT_EQ(c.value, "  spaced  ");
    c = only("expect global code_arr[3] == true");
    EXPECT_EQ(c.op, eng::ScriptOp::ExpectGlobal);
    EXPECT_EQ(c.text, "code_arr[3]");
    EXPECT_EQ(c.value, "true");
    c = only("expect text Canvas/Score Text == Score: 10 == ten");
    EXPECT_EQ(c.op, eng::ScriptOp::ExpectText);
    EXPECT_EQ(c.path, "Canvas/Score Text");
    EXPECT_EQ(c.value, "Score: 10 == ten");  // the first standalone == separates
    c = only("expect text Canvas/Empty ==");
    EXPECT_EQ(c.value, "");
    c = only("expect text Canvas/A == a==b");
    EXPECT_EQ(c.value, "a==b");
    c = only("expect log saved 105 flags");
    EXPECT_EQ(c.op, eng::ScriptOp::ExpectLog);
    EXPECT_EQ(c.text, "saved 105 flags");
    EXPECT_EQ(only("expect no log error").op, eng::ScriptOp::ExpectNoLog);
    EXPECT_EQ(only("expect sound Dooropen_snd").text, "Dooropen_snd");
    EXPECT_EQ(only("expect no sound Bg_snd").op, eng::ScriptOp::ExpectNoSound);
    EXPECT_EQ(only("expect url youtube.com").op, eng::ScriptOp::ExpectUrl);
    EXPECT_EQ(only("expect page SyncFiles()").text, "SyncFiles()");
    EXPECT_EQ(only("expect active Canvas/Bg1").op, eng::ScriptOp::ExpectActive);
    EXPECT_EQ(only("expect playing Bg_snd").op, eng::ScriptOp::ExpectPlaying);
    EXPECT_EQ(only("expect not playing Bg_snd").text, "Bg_snd");
    EXPECT_EQ(only("expect not playing Bg_snd").op, eng::ScriptOp::ExpectNotPlaying);
    c = only("expect children inventory/Boxes == 5");
    EXPECT_EQ(c.op, eng::ScriptOp::ExpectChildren);
    EXPECT_EQ(c.path, "inventory/Boxes");
    EXPECT_EQ(c.value, "5");
    c = only("expect collider \"Bg1/a b\" == off");
    EXPECT_EQ(c.op, eng::ScriptOp::ExpectCollider);
    EXPECT_EQ(c.path, "Bg1/a b");
    EXPECT_EQ(c.value, "off");
    // Positions and scales: local unless `world`, z optional, a default tolerance.
    c = only("expect position Bg1/obj3 == 1.5 -2");
    EXPECT_EQ(c.op, eng::ScriptOp::ExpectPosition);
    EXPECT_FALSE(c.world);
    EXPECT_FALSE(c.hasZ);
    EXPECT_EQ(c.vector, (eng::Vec3{1.5f, -2, 0}));
    EXPECT_EQ(c.tolerance, eng::kDefaultTolerance);
    c = only("expect world scale \"Bg1/a b\" == 1 2 3 within 0.25");
    EXPECT_EQ(c.op, eng::ScriptOp::ExpectScale);
    EXPECT_TRUE(c.world);
    EXPECT_TRUE(c.hasZ);
    EXPECT_EQ(c.path, "Bg1/a b");
    EXPECT_EQ(c.vector, (eng::Vec3{1, 2, 3}));
    EXPECT_EQ(c.tolerance, 0.25f);
    EXPECT_FALSE(only("expect local position A == 0 0").world);
    EXPECT_EQ(only("expect inactive Canvas/Bg1").op, eng::ScriptOp::ExpectInactive);
    EXPECT_EQ(only("screenshot title.png").text, "title");
    EXPECT_EQ(only("screenshot end/score").text, "end/score");
}

TEST(ScriptParse, HeaderDirectivesCommentsAndLines) {
    std::string error;
    const auto script = eng::parseScript(
        "# a comment\n\nscene ../content\nplatform android\ndata-dir saves\ndata-from fixtures/resume\nseed 42\ntest-mode\n"
        "   # indented comment\nclick A\r\n\nexpect active B\n",
        "dir/sub/t.scenario", error);
    ASSERT_TRUE(script.has_value()) << error;
    EXPECT_EQ(script->dir, "dir/sub");
    EXPECT_EQ(script->scene, "../content");
    EXPECT_EQ(script->platform, eng::PlatformKind::Android);
    EXPECT_EQ(script->dataDir, "saves");
    EXPECT_EQ(script->dataFrom, "fixtures/resume");
    EXPECT_EQ(script->seed, 42u);
    EXPECT_TRUE(script->testMode);
    ASSERT_EQ(script->commands.size(), 2u);
    EXPECT_EQ(script->commands[0].line, 10);
    EXPECT_EQ(script->commands[0].path, "A");
    EXPECT_EQ(script->commands[0].source, "click A");
    EXPECT_EQ(script->commands[1].line, 12);
    EXPECT_EQ(eng::parseScript("frames 1", "t.scenario", error)->dir, ".");
    EXPECT_FALSE(eng::parseScript("frames 1", "t.scenario", error)->testMode);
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
        {"expect", "unknown expectation '' (expected active, inactive, field, global, text, position, scale, world, local, children, collider, playing, not, log, no, sound, url or page)"},
        {"expect visible A", "unknown expectation 'visible' (expected active, inactive, field, global, text, position, scale, world, local, children, collider, playing, not, log, no, sound, url or page)"},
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

TEST(ScriptParse, TheFirstMistakeIsTheOneReported) {
    std::string error;
    EXPECT_FALSE(eng::parseScript("click A\nfly\nswim\n", "t", error));
    EXPECT_EQ(error, "t:2: unknown command 'fly'");
}

}  // namespace
