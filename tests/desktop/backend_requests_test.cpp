// The backend's web requests as the engine uses them: text and pictures, answered from the
// engine's frame step.
#include <gtest/gtest.h>

#include "platform/render/png_io.h"
#include "platform/sdl/desktop_backend.h"
#include "tests/desktop/desktop_support.h"
#include "tests/desktop/http_server_support.h"

namespace {

using desktop_test::Reply;
using desktop_test::TestHttpServer;

// PNG bytes of a 3 x 2 picture with a different opaque colour in each pixel.
std::string pngBytes(const desktop_test::ScratchDir& dir, std::vector<uint8_t>& straightRgba) {
    straightRgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                    10, 20, 30, 255, 200, 100, 50, 255, 255, 255, 255, 255};
    const eng::Bitmap picture = eng::Bitmap::fromStraightRgba(straightRgba.data(), 3, 2);
    std::string error;
    if (!eng::writePng(dir.file("icon.png"), picture, &error)) ADD_FAILURE() << error;
    return desktop_test::readFile(dir.file("icon.png"));
}

class BackendRequests : public testing::Test {
protected:
    eng::DesktopBackendOptions options() {
        eng::DesktopBackendOptions o;
        o.dataDir = dir_.file("data");
        o.httpTimeoutSeconds = 2;
        return o;
    }
    bool stepUntil(const std::function<bool()>& done) {
        return desktop_test::waitUntil(done, [&] { engine_.step(1.0f / 60); });
    }

    desktop_test::ScratchDir dir_;
    eng::DesktopBackend backend_{options()};
    eng::Engine engine_{backend_};
};

TEST_F(BackendRequests, APictureArrivesAsASpriteWithItsPixels) {
    std::vector<uint8_t> rgba;
    TestHttpServer server({{"/icon.png", {200, pngBytes(dir_, rgba), "image/png"}}});
    backend_.attach(engine_);
    eng::Sprite got;
    bool done = false;
    engine_.httpGetImage(server.url("/icon.png"), [&](eng::Sprite s, eng::HttpResponse r) {
        EXPECT_FALSE(r.networkError) << r.error;
        got = s;
        done = true;
    });
    EXPECT_FALSE(done);
    ASSERT_TRUE(stepUntil([&] { return done; }));
    const eng::SpriteInfo* info = engine_.assets().sprite(got);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pixelWidth, 3);
    EXPECT_EQ(info->pixelHeight, 2);
    EXPECT_TRUE(info->file.empty());
    EXPECT_EQ(info->rgba, rgba);
}

TEST_F(BackendRequests, BytesThatAreNoPictureGiveNoSprite) {
    TestHttpServer server({{"/icon.png", {200, "<html>not found</html>", "text/html"}}});
    bool done = false;
    eng::Sprite got{0};
    engine_.httpGetImage(server.url("/icon.png"), [&](eng::Sprite s, eng::HttpResponse) {
        got = s;
        done = true;
    });
    ASSERT_TRUE(stepUntil([&] { return done; }));
    EXPECT_FALSE(got.valid());
    eng::SpriteInfo info;
    EXPECT_FALSE(backend_.decodeImage("", info));
    EXPECT_FALSE(backend_.decodeImage(std::string("\x89PNG\r\n\x1a\n", 8), info));
}

TEST_F(BackendRequests, TextAndErrorsReachTheGameInALaterFrame) {
    TestHttpServer server({{"/games.json", {200, R"([{"Gameurl":"a"}])", "application/json"}}});
    std::vector<std::string> answers;
    engine_.httpGetText(server.url("/games.json"), [&](eng::HttpResponse r) { answers.push_back(r.body); });
    engine_.httpGetText(server.url("/ads.json"), [&](eng::HttpResponse r) {
        answers.push_back(r.networkError ? "error " + std::to_string(r.status) : "ok");
    });
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(stepUntil([&] { return answers.size() == 2; }));
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, (std::vector<std::string>{R"([{"Gameurl":"a"}])", "error 404"}));
    EXPECT_EQ(backend_.requestsOutstanding(), 0u);
}

}  // namespace
