// The address opener: a stand-in opener script records the arguments it was given.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "platform/sdl/desktop_backend.h"
#include "platform/sdl/url_opener.h"
#include "tests/desktop/desktop_support.h"

namespace {

using desktop_test::ScratchDir;
using eng::desktop::UrlOpener;

// Writes an opener that saves its argument count and each argument to files in `dir`,
// and exits only once `dir`/release exists when `holdUntilReleased`.
std::string writeRecordingOpener(const ScratchDir& dir, bool holdUntilReleased = false) {
    const std::string script = dir.file("opener.sh");
    std::string text = "#!/bin/sh\n"
                       "d='" + dir.path() + "'\n"
                       "i=0\n"
                       "for a in \"$@\"; do i=$((i+1)); printf '%s' \"$a\" > \"$d/arg$i\"; done\n"
                       "echo $# > \"$d/count.tmp\" && mv \"$d/count.tmp\" \"$d/count\"\n";
    if (holdUntilReleased) text += "while [ ! -e \"$d/release\" ]; do sleep 0.02; done\n";
    desktop_test::writeFile(script, text);
    chmod(script.c_str(), 0755);
    return script;
}

bool waitForExit(UrlOpener& opener) {
    return desktop_test::waitUntil([&] { return opener.reap() == 0; }, {});
}

TEST(UrlOpener, PassesTheAddressAsExactlyOneUntouchedArgument) {
    const std::string tricky[] = {
        "https://example.org/page?a=1&b=2",
        "https://example.org/it's \"quoted\"",
        "https://example.org/a b  c",
        "https://example.org/x; touch PWNED_DIR/semicolon",
        "https://example.org/$(touch PWNED_DIR/subst)",
        "https://example.org/`touch PWNED_DIR/backtick`",
        "https://example.org/| cat > PWNED_DIR/pipe",
        "https://example.org/$HOME/${PATH}*?[a]~",
        "https://example.org/line\nbreak\ttab",
        "https://example.org/\xc3\xa9t\xc3\xa9",
    };
    for (std::string url : tricky) {
        ScratchDir dir;
        for (size_t at; (at = url.find("PWNED_DIR")) != std::string::npos;) url.replace(at, 9, dir.path());
        SCOPED_TRACE(url);
        UrlOpener opener(writeRecordingOpener(dir));
        std::string error;
        ASSERT_TRUE(opener.open(url, &error)) << error;
        ASSERT_TRUE(waitForExit(opener));
        EXPECT_EQ(desktop_test::readFile(dir.file("count")), "1\n");
        EXPECT_EQ(desktop_test::readFile(dir.file("arg1")), url);
        for (const char* sideEffect : {"semicolon", "subst", "backtick", "pipe"})
            EXPECT_FALSE(std::filesystem::exists(dir.file(sideEffect))) << sideEffect;
    }
}

TEST(UrlOpener, DoesNotWaitForTheOpenerToFinish) {
    ScratchDir dir;
    UrlOpener opener(writeRecordingOpener(dir, true));
    ASSERT_TRUE(opener.open("https://example.org/"));
    ASSERT_TRUE(desktop_test::waitUntil([&] { return std::filesystem::exists(dir.file("count")); }, {}));
    EXPECT_EQ(opener.reap(), 1u);  // still running, and open() has long returned
    desktop_test::writeFile(dir.file("release"), "");
    EXPECT_TRUE(waitForExit(opener));
}

TEST(UrlOpener, RefusesAddressesItCannotPassSafely) {
    ScratchDir dir;
    UrlOpener opener(writeRecordingOpener(dir));
    for (const std::string& url : {std::string(), std::string("--help"), std::string("-x"),
                                  std::string("https://a.org/\0b", 16)}) {
        SCOPED_TRACE(url);
        std::string error;
        EXPECT_FALSE(opener.open(url, &error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("count")));
}

TEST(UrlOpener, AMissingOpenerIsReported) {
    ScratchDir dir;
    UrlOpener opener(dir.file("no-such-opener"));
    std::string error;
    EXPECT_FALSE(opener.open("https://example.org/", &error));
    EXPECT_NE(error.find("no-such-opener"), std::string::npos) << error;
    EXPECT_EQ(opener.reap(), 0u);
}

TEST(UrlOpener, TheEnvironmentChoosesTheOpenerElseXdgOpen) {
    {
        desktop_test::ScopedEnv env("ESCAPE_URL_OPENER", "/opt/my-opener");
        EXPECT_EQ(UrlOpener().program(), "/opt/my-opener");
        EXPECT_EQ(UrlOpener("/given").program(), "/given");
    }
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        desktop_test::ScopedEnv env("ESCAPE_URL_OPENER", unset);
        EXPECT_EQ(UrlOpener().program(), "xdg-open");
    }
}

TEST(UrlOpener, TheBackendOpensThroughTheEnvironmentsOpener) {
    ScratchDir dir;
    desktop_test::ScopedEnv env("ESCAPE_URL_OPENER", writeRecordingOpener(dir).c_str());
    eng::DesktopBackendOptions options;
    options.dataDir = dir.file("data");
    eng::DesktopBackend backend(options);
    backend.openUrl("https://example.org/walkthrough?game=1 2");
    ASSERT_TRUE(waitForExit(backend.opener()));
    EXPECT_EQ(desktop_test::readFile(dir.file("arg1")), "https://example.org/walkthrough?game=1 2");
}

}  // namespace
