// The escape-room command line and where the bundled content is found.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_options.h"
#include "app/content_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(AppOptions, ReadsEveryFlagInBothForms) {
    const auto p = app::parseArgs({"--headless", "--script", "a.scenario", "--scene=content", "--data-dir", "d",
                                   "--platform=android", "--out", "o", "--seed", "7"});
    ASSERT_TRUE(p.options) << p.error;
    const auto& o = *p.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "a.scenario");
    EXPECT_EQ(o.scene, "content");
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.platform, eng::PlatformKind::Android);
    EXPECT_EQ(o.outDir, "o");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.shotScale, 1);
    const auto half = app::parseArgs({"--headless", "--script", "a", "--shot-scale", "0.5"});
    ASSERT_TRUE(half.options) << half.error;
    EXPECT_FLOAT_EQ(app::runnerOptions(*half.options).shotScale, 0.5f);

    EXPECT_FALSE(o.testMode);
    EXPECT_TRUE(app::runnerOptions(*app::parseArgs({"--headless", "--script", "a", "--test-mode"}).options).testMode);

    EXPECT_EQ(o.windowWidth, 1280);
    EXPECT_EQ(o.windowHeight, 720);

    const auto w = app::parseArgs({"--platform", "web", "--fullscreen", "--quit-after", "2.5", "--test-mode",
                                   "--window", "1500x600", "--report-first-frame"});
    ASSERT_TRUE(w.options) << w.error;
    EXPECT_TRUE(w.options->testMode);
    EXPECT_EQ(w.options->windowWidth, 1500);
    EXPECT_EQ(w.options->windowHeight, 600);
    EXPECT_EQ(w.options->platform, eng::PlatformKind::Web);
    EXPECT_TRUE(w.options->fullscreen);
    EXPECT_EQ(w.options->quitAfterSeconds, 2.5);
    EXPECT_TRUE(w.options->reportFirstFrame);
    EXPECT_FALSE(o.reportFirstFrame);
    EXPECT_FALSE(w.options->headless);

    const auto none = app::parseArgs({});
    ASSERT_TRUE(none.options);
    EXPECT_FALSE(none.options->scene.has_value());
    EXPECT_FALSE(none.options->platform.has_value());
    EXPECT_TRUE(app::parseArgs({"--tree", "--scene", "x"}).options->tree);
    const auto ref = app::parseArgs({"--components", "--markdown"});
    ASSERT_TRUE(ref.options) << ref.error;
    EXPECT_TRUE(ref.options->components);
    EXPECT_TRUE(ref.options->markdown);
    EXPECT_FALSE(app::parseArgs({"--components"}).options->markdown);
    EXPECT_TRUE(app::parseArgs({"-h"}).options->help);
    EXPECT_TRUE(app::parseArgs({"--version", "--headless"}).options->version);  // answered before the checks
}

// Watching follows test mode unless told; a room and a state go to the window and the runner.
TEST(AppOptions, WatchRoomAndState) {
    struct Case {
        std::vector<std::string> args;
        bool watching;
    };
    const Case cases[] = {
        {{}, false},
        {{"--test-mode"}, true},
        {{"--test-mode", "--no-watch"}, false},
        {{"--watch"}, true},
        {{"--no-watch", "--watch"}, true},
    };
    for (const auto& c : cases) {
        const auto p = app::parseArgs(c.args);
        ASSERT_TRUE(p.options) << p.error;
        EXPECT_EQ(p.options->watching(), c.watching) << testing::PrintToString(c.args);
    }
    const auto w = app::parseArgs({"--room", "4", "--state=s.json"});
    ASSERT_TRUE(w.options) << w.error;
    EXPECT_EQ(w.options->room, 4);
    EXPECT_EQ(w.options->stateFile, "s.json");
    const auto r = app::runnerOptions(*app::parseArgs({"--headless", "--script", "a", "--room=2", "--state", "x"}).options);
    EXPECT_EQ(r.room, 2);
    EXPECT_EQ(r.stateFile, "x");
    EXPECT_EQ(app::runnerOptions(*app::parseArgs({"--headless", "--script", "a", "--lang=pt-BR"}).options).language, "pt-BR");
    EXPECT_EQ(app::parseArgs({"--lang", "de"}).options->language, "de");
    EXPECT_EQ(app::parseArgs({}).options->room, 0);
}

TEST(AppOptions, MistakesAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown argument '--bogus'"},
        {{"--version=2"}, "--version takes no value"},
        {{"scene"}, "unknown argument 'scene'"},
        {{"--scene"}, "--scene needs a path"},
        {{"--scene="}, "--scene needs a path"},
        {{"--new"}, "--new needs a path"},
        {{"--new", "d", "--scene", "s"}, "--new DIR goes alone"},
        {{"--platform", "phone"}, "unknown platform 'phone' (expected desktop, web or android)"},
        {{"--platform"}, "--platform needs desktop, web or android"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", "12345678901234567890123"}, "--seed needs a whole number"},
        {{"--quit-after", "0"}, "--quit-after needs seconds above 0"},
        {{"--quit-after", "soon"}, "--quit-after needs seconds above 0"},
        {{"--headless"}, "--headless needs --script FILE"},
        {{"--script", "a"}, "--script runs only with --headless"},
        {{"--out", "o"}, "--out applies only with --headless"},
        {{"--shot-scale", "0.5"}, "--shot-scale applies only with --headless"},
        {{"--headless", "--script", "a", "--report-first-frame"}, "--report-first-frame applies only to a window"},
        {{"--headless", "--script", "a", "--shot-scale", "0"}, "--shot-scale needs a number above 0, at most 1"},
        {{"--headless", "--script", "a", "--shot-scale", "1.5"}, "--shot-scale needs a number above 0, at most 1"},
        {{"--headless", "--script", "a", "--shot-scale"}, "--shot-scale needs a number above 0, at most 1"},
        {{"--headless", "--script", "a", "--tree"}, "--tree and --headless do not go together"},
        {{"--headless=yes", "--script", "a"}, "--headless takes no value"},
        {{"--test-mode=1"}, "--test-mode takes no value"},
        {{"--window", "1500"}, "--window needs a size WIDTHxHEIGHT in pixels, 16 to 16384 each"},
        {{"--window=1500x"}, "--window needs a size WIDTHxHEIGHT in pixels, 16 to 16384 each"},
        {{"--window", "8x600"}, "--window needs a size WIDTHxHEIGHT in pixels, 16 to 16384 each"},
        {{"--window"}, "--window needs a size WIDTHxHEIGHT in pixels, 16 to 16384 each"},
        {{"--room", "0"}, "--room needs a room number from 1"},
        {{"--room", "two"}, "--room needs a room number from 1"},
        {{"--room"}, "--room needs a room number from 1"},
        {{"--state="}, "--state needs a file"},
        {{"--lang"}, "--lang needs a language tag (en, de, pt-BR)"},
        {{"--lang", "d"}, "--lang needs a language tag (en, de, pt-BR)"},
        {{"--lang", "de/../x"}, "--lang needs a language tag (en, de, pt-BR)"},
        {{"--watch=1"}, "--watch takes no value"},
        {{"--headless", "--script", "a", "--watch"}, "--watch applies only to a window"},
        {{"--tree", "--room", "2"}, "--room and --state do not go with --tree"},
        {{"--markdown"}, "--markdown applies only with --components"},
        {{"--components", "--scene", "s"}, "--components goes alone (or with --markdown)"},
        {{"--components", "--check"}, "--components goes alone (or with --markdown)"},
        {{"--components=all"}, "--components takes no value"},
    };
    for (const auto& c : cases) {
        const auto p = app::parseArgs(c.args);
        EXPECT_FALSE(p.options.has_value()) << c.error;
        EXPECT_EQ(p.error, c.error);
    }
    EXPECT_NE(app::usageText("escape-room").find("Exit status: 0 success, 1"), std::string::npos);
}

// The program in its build folder plays the source tree's content; an installed one plays its
// own, and one whose content is missing is sent to where that content belongs (the loader
// then names it), never to the source tree it was built from.
TEST(ContentDir, InstalledCopyWinsAndOnlyTheBuildFolderFallsBackToTheSourceTree) {
    const fs::path root = fs::path(testing::TempDir()) / "content-dir-test";
    fs::remove_all(root);
    const fs::path installedBin = root / "installed" / "bin", build = root / "build" / "app";
    const fs::path bare = root / "bare" / "bin";
    fs::create_directories(installedBin);
    fs::create_directories(root / "installed" / "share" / "escape-room" / "content");
    fs::create_directories(build);
    fs::create_directories(bare);
    const std::string rel = "share/escape-room/content", src = "/src/content";
    const std::string installed = (root / "installed" / "share" / "escape-room" / "content").generic_string();
    struct Case {
        const char* what;
        std::string exeDir, buildDir, want;
    };
    const Case cases[] = {
        {"installed, content beside it", installedBin.string(), build.string(), installed},
        {"installed, the build folder's path spelt another way", installedBin.string(), installedBin.string() + "/.",
         installed},
        {"the build folder", build.string(), build.string(), src},
        {"the build folder spelt with a dot step", build.string(), (build / ".").string(), src},
        {"moved away from the build, no content", bare.string(), build.string(),
         (root / "bare" / "share" / "escape-room" / "content").generic_string()},
        {"no build folder known, no content", bare.string(), "",
         (root / "bare" / "share" / "escape-room" / "content").generic_string()},
        {"program folder unknown", "", build.string(), src},
    };
    for (const Case& c : cases) EXPECT_EQ(app::findContentDir(c.exeDir, rel, c.buildDir, src), c.want) << c.what;
    fs::remove_all(root);
}

TEST(ContentDir, ExecutableDirIsAnAbsoluteFolder) {
    const std::string dir = app::executableDir(nullptr);
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(fs::path(dir).is_absolute());
    EXPECT_TRUE(fs::is_directory(dir));
}

}  // namespace
