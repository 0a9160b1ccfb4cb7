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
}

TEST(AppOptions, MistakesAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown argument '--bogus'"},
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

TEST(ContentDir, InstalledCopyWinsWhenItExists) {
    const fs::path root = fs::path(testing::TempDir()) / "content-dir-test";
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    const std::string exeDir = (root / "bin").string();
    EXPECT_EQ(app::findContentDir(exeDir, "share/escape-room/content", "/src/content"), "/src/content");
    fs::create_directories(root / "share" / "escape-room" / "content");
    EXPECT_EQ(app::findContentDir(exeDir, "share/escape-room/content", "/src/content"),
              (root / "share" / "escape-room" / "content").generic_string());
    EXPECT_EQ(app::findContentDir("", "share/escape-room/content", "/src/content"), "/src/content");
    fs::remove_all(root);
}

TEST(ContentDir, ExecutableDirIsAnAbsoluteFolder) {
    const std::string dir = app::executableDir(nullptr);
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(fs::path(dir).is_absolute());
    EXPECT_TRUE(fs::is_directory(dir));
}

}  // namespace
