// The headless runner end to end, in process: exit status and messages for passing and
// failing scripts, refusal before the first frame, and where settings come from.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/runner/scenario_runner.h"
#include "tests/runner/runner_components.h"

namespace {

namespace fs = std::filesystem;

const std::string kScenes = std::string(ESCAPE_SOURCE_DIR) + "/tests/scenes/";

struct RunResult {
    int status = -1;
    std::string out, err;
};

class RunnerTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(testing::TempDir()) / ("runner-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
        return p.string();
    }
    RunResult run(const std::string& script, eng::RunnerOptions options = {}) {
        options.scriptPath = script;
        if (options.outDir == ".") options.outDir = (dir_ / "out").string();
        eng::RunnerHooks hooks;
        hooks.registerComponents = runner_test::registerTestComponents;
        hooks.readGlobal = runner_test::readTestGlobal;
        hooks.resetGame = runner_test::resetTestGlobals;
        hooks.soundNames = runner_test::testSoundNames;
        std::ostringstream out, err;
        RunResult r;
        r.status = eng::runScenario(options, hooks, out, err);
        r.out = out.str();
        r.err = err.str();
        return r;
    }
    fs::path dir_;
};

TEST_F(RunnerTest, PassingScriptExitsZeroWithASummary) {
    const auto script = write("pass.scenario", "scene " + kScenes + "pointer\nclick Front\nexpect log down Front\n"
                                               "expect field Front Recorder clicks == 1\n");
    const RunResult r = run(script);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, script + ": passed (2 expectations, 3 frames)\n");
}

TEST_F(RunnerTest, EachFailedExpectationNamesItsLineAndTheRunGoesOn) {
    const auto script = write("fail.scenario", "scene " + kScenes + "pointer\n"
                                               "expect active Panel\n"
                                               "expect field Front Recorder clicks == 0\n"
                                               "expect text Label == Gone\n"
                                               "expect inactive Nowhere\n");
    const RunResult r = run(script);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, script + ":2: expected Panel active, got inactive\n" +
                     script + ":4: expected text of Label == \"Gone\", got \"Ready\"\n" +
                     script + ":5: expected Nowhere inactive, got no such object\n");
    EXPECT_EQ(r.out, script + ": FAILED (4 expectations, 0 frames, 3 failed)\n");
}

TEST_F(RunnerTest, MistakesInTheScriptStopBeforeAnythingRuns) {
    const auto script = write("bad.scenario", "scene " + kScenes + "pointer\nclick Front\njump\nexpect log\n");
    const RunResult r = run(script);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, script + ":3: unknown command 'jump'\n" + script + ":4: expect log needs a text\n");
    EXPECT_EQ(r.out, "");  // no frame ran, no summary
}

TEST_F(RunnerTest, UnknownComponentOrFieldInAnExpectationIsRefusedBeforeRunning) {
    const auto a = write("a.scenario", "scene " + kScenes + "pointer\nexpect field Front Recordr clicks == 1\n");
    RunResult r = run(a);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, a + ":2: unknown component type 'Recordr'\n");
    const auto b = write("b.scenario", "scene " + kScenes + "pointer\nexpect field Front Recorder clics == 1\n");
    r = run(b);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, b + ":2: component Recorder has no field 'clics'\n");
    EXPECT_EQ(r.out, "");
}

TEST_F(RunnerTest, ActionOnAMissingObjectStopsTheRun) {
    const auto script = write("m.scenario", "scene " + kScenes + "pointer\nclick Label\nexpect active Panel\n");
    const RunResult r = run(script);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, script + ":2: click Label: 'Label' has no collider (the run stops here)\n");
    EXPECT_EQ(r.out, script + ": FAILED (0 expectations, 0 frames, 1 failed)\n");
}

// A press that the object named cannot take, or that another object takes, ends the run
// naming why or who took it; one it takes goes on.
TEST_F(RunnerTest, APressNamesTheObjectThatTookIt) {
    struct Case {
        const char* commands;
        int status;
        const char* err;  // after "FILE:2: "
    };
    const Case cases[] = {
        {"click Shelf\nexpect field Shelf Recorder clicks == 0\n", 1, "click Shelf went to Lid (the run stops here)\n"},
        {"press Shelf\n", 1, "press Shelf went to Lid (the run stops here)\n"},
        {"drag Shelf to Box\n", 1, "drag Shelf to Box went to Lid (the run stops here)\n"},
        {"click Hidden\n", 1, "click Hidden: 'Hidden' is inactive (the run stops here)\n"},
        {"click Off\n", 1, "click Off: the collider of 'Off' is off (the run stops here)\n"},
        {"click Bare\n", 1, "click Bare: 'Bare' has no collider (the run stops here)\n"},
        {"click Lid\nexpect field Lid Recorder clicks == 1\n", 0, ""},
        {"drag Box to Lid\nexpect log up Box over Lid\n", 0, ""},
    };
    for (const Case& c : cases) {
        const auto script = write("press.scenario", "scene " + kScenes + "press\n" + c.commands);
        const RunResult r = run(script);
        EXPECT_EQ(r.status, c.status) << c.commands << r.err;
        EXPECT_EQ(r.err, c.status ? script + ":2: " + c.err : "") << c.commands;
    }
}

TEST_F(RunnerTest, RootAndTemplatePathsWorkInEveryCommand) {
    const auto script = write("root.scenario", "scene " + kScenes + "press\n"
                                               "click #root\n"
                                               "expect field #root Recorder clicks == 1\n"
                                               "expect log down Top\n"
                                               "expect active #root\n"
                                               "expect children #root == 6\n"
                                               "expect collider #root == on\n"
                                               "expect position #root == 0 0\n"
                                               "expect children #templates/Slot == 1\n"
                                               "expect inactive #templates/Slot/icon\n"
                                               "drag #root to Box\n"
                                               "expect log up Top over Box\n");
    const RunResult r = run(script);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

TEST_F(RunnerTest, ExpectPlayingRefusesANameThatIsNoSoundOfTheScene) {
    const auto bad = write("bad.scenario", "scene " + kScenes + "press\nclick Box\nexpect playing Bxo\n"
                                           "expect not playing #root\nexpect playing Box\n");
    RunResult r = run(bad);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, bad + ":3: 'Bxo' is no sound of the scene (its sounds: Box)\n" + bad +
                         ":4: '#root' is no sound of the scene (its sounds: Box)\n");
    EXPECT_EQ(r.out, "") << "refused before the first frame";
    const auto good = write("good.scenario", "scene " + kScenes + "press\nexpect not playing Box\nclick Box\nexpect playing Box\n");
    r = run(good);
    EXPECT_EQ(r.status, 0) << r.err;
}

// Two presses of Box: two "down Box" lines and two page calls, told apart by a count or by
// going on from the entry matched last.
TEST_F(RunnerTest, LogAndPageExpectationsCountOrGoOnFromTheLastMatch) {
    struct Case {
        const char* expectation;
        const char* failure;  // "" when it holds
    };
    const Case cases[] = {
        {"expect log down Box == 2", ""},
        {"expect log down Box == 1", "expected 1 log line containing \"down Box\", got 2"},
        {"expect log down Nobody == 0", ""},
        {"expect page box_page == 2", ""},
        {"expect page box_page == 3", "expected 3 page calls containing \"box_page\", got 2"},
        {"expect log down Box\nexpect next log down Box", ""},
        {"expect log down Box\nexpect next log down Box\nexpect next log down Box",
         "expected another log line containing \"down Box\" after the one matched last, got log "},
        {"expect next page box_page\nexpect next page box_page", ""},
        {"expect next page box_page\nexpect next page box_page\nexpect next page box_page",
         "expected another page call containing \"box_page\" after the one matched last, got calls none"},
        // Each kind keeps its own place.
        {"expect next page box_page\nexpect next page box_page\nexpect next log down Box", ""},
    };
    for (const Case& c : cases) {
        const auto script = write("count.scenario", "scene " + kScenes + "press\nclick Box\nclick Box\n" + c.expectation + "\n");
        const RunResult r = run(script);
        EXPECT_EQ(r.status, *c.failure ? 1 : 0) << c.expectation << "\n" << r.err;
        if (*c.failure) {
            EXPECT_NE(r.err.find(c.failure), std::string::npos) << c.expectation << "\n" << r.err;
        }
    }
}

TEST_F(RunnerTest, SceneProblemsAreReportedAndNothingRuns) {
    const auto script = write("s.scenario", "scene " + kScenes + "broken\nframes 1\n");
    const RunResult r = run(script);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(kScenes + "broken/scene.json: Canvas/Button: collider.size: expected [x, y]"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("Canvas/Door: unknown component type 'NoSuchComponent'"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(RunnerTest, MissingScriptOrSceneIsAClearError) {
    RunResult r = run((dir_ / "none.scenario").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, (dir_ / "none.scenario").string() + ": cannot read the script\n");
    const auto script = write("noscene.scenario", "frames 1\n");
    r = run(script);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, script + ": no scene: give --scene DIR or a 'scene DIR' line\n");
}

TEST_F(RunnerTest, RelativeScenePathsResolveAgainstTheScriptFolder) {
    fs::create_directories(dir_ / "scenes");
    fs::copy(kScenes + "pointer", dir_ / "scenes" / "p", fs::copy_options::recursive);
    const auto script = write("deep/er/rel.scenario", "scene ../../scenes/p\nexpect text Label == Ready\n");
    const RunResult r = run(script);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(RunnerTest, CommandLineSceneWinsOverTheScriptAndTheDefault) {
    const auto script = write("w.scenario", "scene " + kScenes + "broken\nexpect text Label == Ready\n");
    eng::RunnerOptions o;
    o.sceneDir = kScenes + "pointer";
    EXPECT_EQ(run(script, o).status, 0);
    const auto plain = write("d.scenario", "expect text Label == Ready\n");
    eng::RunnerOptions d;
    d.defaultSceneDir = kScenes + "pointer";
    const RunResult r = run(plain, d);
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(RunnerTest, PlatformComesFromTheScriptUnlessGiven) {
    const auto script = write("p.scenario", "scene " + kScenes + "pointer\nplatform android\n"
                                            "expect field Clock FrameCounter platform == android\n");
    EXPECT_EQ(run(script).status, 0);
    eng::RunnerOptions web;
    web.platform = eng::PlatformKind::Web;
    const RunResult r = run(script, web);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, script + ":3: expected field Clock FrameCounter platform == android, got web\n");
}

TEST_F(RunnerTest, DataFromCopiesIntoAFreshDataFolder) {
    write("seed/save.txt", "saved");
    const auto data = dir_ / "data";
    const auto script = write("df.scenario", "scene " + kScenes + "pointer\ndata-dir data\ndata-from seed\nframes 1\n");
    const RunResult r = run(script);
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream copied(data / "save.txt");
    std::string text;
    copied >> text;
    EXPECT_EQ(text, "saved");
    EXPECT_TRUE(fs::exists(dir_ / "seed" / "save.txt"));  // the source stays as it was

    const auto missing = write("dm.scenario", "scene " + kScenes + "pointer\ndata-from nowhere\nframes 1\n");
    const RunResult m = run(missing);
    EXPECT_EQ(m.status, 1);
    EXPECT_NE(m.err.find("data-from folder"), std::string::npos) << m.err;
}

// A data folder where no save can be written stops the run before its first frame with
// status 2 and a message naming the folder and the reason, whether the command line or the
// script names it. (Folders without write access are tested as another user by
// tests/scenarios/wrong_data_dir.sh, with read-only mounts.)
TEST_F(RunnerTest, ADataFolderThatCannotHoldTheSaveStopsTheRunWithStatus2) {
    const std::string file = write("taken", "a file, not a folder");
    fs::create_directories(dir_ / "locked");
    fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        const char* what;
        std::string dataDir;
        bool fromScript;
        std::string reason;
    };
    std::vector<Case> cases = {
        {"a file", file, false, file + " is a file, not a folder"},
        {"a path under a file", file + "/saves", false,
         "cannot create the folder " + file + "/saves: " + file + " is a file, not a folder"},
        {"a file named by the script", "taken", true, file + " is a file, not a folder"},
    };
    if (::geteuid() != 0)  // the superuser may write anywhere
        cases.push_back({"a folder without write access", (dir_ / "locked").string(), false,
                         "cannot write in the folder " + (dir_ / "locked").string() + ": Permission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto script = write("frames.scenario", "scene " + kScenes + "pointer\n" +
                                                         (c.fromScript ? "data-dir " + c.dataDir + "\n" : "") +
                                                         "frames 1\nexpect log never\n");
        eng::RunnerOptions o;
        if (!c.fromScript) o.dataDir = c.dataDir;
        const RunResult r = run(script, o);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, script + ": the data folder cannot be used: " + c.reason + "\n");
        EXPECT_EQ(r.out, "") << "no frame ran";
    }
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a file, not a folder") << "left as it was";
    fs::permissions(dir_ / "locked", fs::perms::owner_all);
}

TEST_F(RunnerTest, ScreenshotIsWrittenToTheOutFolder) {
    const auto script = write("shot.scenario", "scene " + kScenes + "pointer\nframes 1\nscreenshot views/first\n");
    eng::RunnerOptions o;
    o.outDir = (dir_ / "shots").string();
    const RunResult r = run(script, o);
    EXPECT_EQ(r.status, 0) << r.err;
    const fs::path png = dir_ / "shots" / "views" / "first.png";
    ASSERT_TRUE(fs::exists(png));
    std::ifstream in(png, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    EXPECT_EQ(std::string(sig, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

// A name that would leave the out folder is the script's mistake: nothing runs, nothing is written.
TEST_F(RunnerTest, AScreenshotNameThatLeavesTheOutFolderStopsTheRun) {
    for (const std::string& name : {std::string("../escaped"), (dir_ / "escaped").string()}) {
        SCOPED_TRACE(name);
        const auto script = write("shot.scenario", "scene " + kScenes + "pointer\nframes 1\nscreenshot " + name + "\n");
        eng::RunnerOptions o;
        o.outDir = (dir_ / "shots").string();
        const RunResult r = run(script, o);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(script + ":3: screenshot \""), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << "no frame ran";
        EXPECT_FALSE(fs::exists(dir_ / "escaped.png"));
    }
}

TEST_F(RunnerTest, ExpectSoundChecksOrderSinceTheLastMatch) {
    const auto script = write("snd.scenario", "scene " + kScenes + "pointer\n"
                                              "click Front\nclick Front\n"
                                              "expect sound Front\nexpect sound Front\nexpect sound Front\n");
    const RunResult r = run(script);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(script + ":6: expected sound Front since the last matched sound, got played none"),
              std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(":5:"), std::string::npos) << r.err;
}

TEST_F(RunnerTest, GameStateIsResetBeforeEachRun) {
    const auto script = write("again.scenario", "scene " + kScenes + "pointer\nclick Front\nexpect global downs == 1\n");
    EXPECT_EQ(run(script).status, 0);
    // The game's state is reset before each run, so a second run starts from scratch.
    const RunResult second = run(script);
    EXPECT_EQ(second.status, 0) << second.err;
}

}  // namespace
