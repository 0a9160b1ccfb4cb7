// The desktop's data folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sdl/data_dir.h"
#include "platform/sdl/desktop_backend.h"
#include "tests/desktop/desktop_support.h"

namespace {

using eng::desktop::resolveDataDir;

struct DirCase {
    const char* what;
    std::string explicitDir;
    const char* xdg;
    const char* home;
    std::string expected;
};

TEST(DataDir, FollowsTheXdgRules) {
    const DirCase cases[] = {
        {"XDG_DATA_HOME wins", "", "/data", "/home/ann", "/data/escape-room"},
        {"trailing slash", "", "/data/", "/home/ann", "/data/escape-room"},
        {"no XDG_DATA_HOME", "", nullptr, "/home/ann", "/home/ann/.local/share/escape-room"},
        {"empty XDG_DATA_HOME", "", "", "/home/ann", "/home/ann/.local/share/escape-room"},
        {"relative XDG_DATA_HOME is ignored", "", "data", "/home/ann", "/home/ann/.local/share/escape-room"},
        {"an explicit folder wins", "/srv/saves", "/data", "/home/ann", "/srv/saves"},
        {"no home at all", "", nullptr, nullptr, "escape-room"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(resolveDataDir(c.explicitDir, "escape-room", c.xdg, c.home), c.expected);
    }
    EXPECT_EQ(resolveDataDir("", "other-game", "/data", "/home/ann"), "/data/other-game");
}

TEST(DataDir, ReadsThisProcesssEnvironment) {
    {
        desktop_test::ScopedEnv xdg("XDG_DATA_HOME", "/xdg/share");
        desktop_test::ScopedEnv home("HOME", "/home/bob");
        EXPECT_EQ(eng::desktop::dataDirFromEnvironment("", "escape-room"), "/xdg/share/escape-room");
    }
    desktop_test::ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    desktop_test::ScopedEnv home("HOME", "/home/bob");
    EXPECT_EQ(eng::desktop::dataDirFromEnvironment("", "escape-room"), "/home/bob/.local/share/escape-room");
}

TEST(CacheDir, FollowsTheXdgRulesUnlessToldOtherwise) {
    struct Case {
        const char* what;
        std::string explicitDir;
        const char* fromEnvironment;  // $ESCAPE_CACHE_DIR
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"XDG_CACHE_HOME wins", "", nullptr, "/cache", "/home/ann", "/cache/escape-room"},
        {"no XDG_CACHE_HOME", "", nullptr, nullptr, "/home/ann", "/home/ann/.cache/escape-room"},
        {"relative XDG_CACHE_HOME is ignored", "", nullptr, "cache", "/home/ann", "/home/ann/.cache/escape-room"},
        {"the environment's folder over XDG", "", "/tmp/pictures", "/cache", "/home/ann", "/tmp/pictures"},
        {"an empty one is unset", "", "", nullptr, "/home/ann", "/home/ann/.cache/escape-room"},
        {"an explicit folder wins", "/srv/cache", "/tmp/pictures", "/cache", "/home/ann", "/srv/cache"},
        {"no home at all", "", nullptr, nullptr, nullptr, "escape-room"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(eng::desktop::resolveCacheDir(c.explicitDir, "escape-room", c.fromEnvironment, c.xdg, c.home),
                  c.expected);
    }
    desktop_test::ScopedEnv own("ESCAPE_CACHE_DIR", nullptr);
    desktop_test::ScopedEnv xdg("XDG_CACHE_HOME", nullptr);
    desktop_test::ScopedEnv home("HOME", "/home/bob");
    EXPECT_EQ(eng::desktop::cacheDirFromEnvironment("", "other-game"), "/home/bob/.cache/other-game");
}

TEST(DataDir, TheBackendCreatesTheFolderWhenAsked) {
    desktop_test::ScratchDir scratch;
    eng::DesktopBackendOptions options;
    options.dataDir = scratch.file("share/escape-room");
    eng::DesktopBackend backend(options);
    EXPECT_FALSE(std::filesystem::exists(options.dataDir));
    EXPECT_EQ(backend.persistentDataPath(), options.dataDir);
    EXPECT_TRUE(std::filesystem::is_directory(options.dataDir));
}

TEST(DataDir, AFileInTheWayIsReported) {
    desktop_test::ScratchDir scratch;
    desktop_test::writeFile(scratch.file("taken"), "not a folder");
    std::string error;
    EXPECT_FALSE(eng::desktop::ensureDir(scratch.file("taken"), &error));
    EXPECT_NE(error.find("taken"), std::string::npos) << error;
    EXPECT_TRUE(eng::desktop::ensureDir(scratch.file("a/b/c"), &error));
}

}  // namespace
