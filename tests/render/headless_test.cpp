// The headless backend: what the game asks of the platform is recorded or answered from
// canned data, and the last frame can be saved as a PNG.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

#include "platform/headless/headless_backend.h"
#include "platform/limits.h"
#include "platform/headless/wav_length.h"
#include "platform/render/png_io.h"
#include "render_support.h"

namespace {

using namespace eng;

struct HeadlessTest : ::testing::Test {
    std::string dir = rt::scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    HeadlessBackend backend{PlatformKind::Web, dir + "/data"};
};

TEST_F(HeadlessTest, HttpAnswersArriveAtTheNextPollNotBefore) {
    HttpResponse ok;
    ok.status = 200;
    ok.body = "[{\"a\":1}]";
    backend.setHttpAnswer("https://example.test/ads.json", ok);

    std::vector<HttpResponse> got;
    backend.httpGet("https://example.test/ads.json", 1024, [&](HttpResponse r) { got.push_back(std::move(r)); });
    EXPECT_TRUE(got.empty()) << "never answered inside httpGet";
    backend.pollCompletions();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].networkError);
    EXPECT_EQ(got[0].status, 200);
    EXPECT_EQ(got[0].body, ok.body);
    backend.pollCompletions();
    EXPECT_EQ(got.size(), 1u) << "delivered once";
}

TEST_F(HeadlessTest, ACannedAnswerOverTheRequestsLimitIsANetworkError) {
    HttpResponse ok;
    ok.status = 200;
    ok.body = std::string(2000, 'x');
    backend.setHttpAnswer("https://example.test/big.json", ok);
    std::vector<HttpResponse> got;
    for (size_t limit : {size_t(1999), size_t(2000)})
        backend.httpGet("https://example.test/big.json", limit, [&](HttpResponse r) { got.push_back(std::move(r)); });
    backend.pollCompletions();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0].networkError);
    EXPECT_EQ(got[0].body, "");
    EXPECT_NE(got[0].error.find("answer longer than 1999 bytes"), std::string::npos) << got[0].error;
    EXPECT_FALSE(got[1].networkError);
    EXPECT_EQ(got[1].body.size(), 2000u);
}

TEST_F(HeadlessTest, UnknownAddressGetsANetworkError) {
    std::vector<HttpResponse> got;
    backend.httpGet("https://nowhere.test/x", 1024, [&](HttpResponse r) { got.push_back(std::move(r)); });
    backend.pollCompletions();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].networkError);
    EXPECT_FALSE(got[0].error.empty());
    EXPECT_EQ(backend.requestedUrls(), std::vector<std::string>{"https://nowhere.test/x"});
}

TEST_F(HeadlessTest, RequestMadeInACompletionWaitsForTheFollowingPoll) {
    // The fallback pattern: after a network error, ask a second address.
    HttpResponse ok;
    ok.status = 200;
    ok.body = "second";
    backend.setHttpAnswer("https://b.test", ok);
    std::vector<std::string> events;
    backend.httpGet("https://a.test", 1024, [&](HttpResponse r) {
        events.push_back(r.networkError ? "a failed" : "a ok");
        backend.httpGet("https://b.test", 1024, [&](HttpResponse r2) { events.push_back("b " + r2.body); });
    });
    backend.pollCompletions();
    EXPECT_EQ(events, std::vector<std::string>{"a failed"});
    backend.pollCompletions();
    EXPECT_EQ(events, (std::vector<std::string>{"a failed", "b second"}));
}

TEST_F(HeadlessTest, PageCallsAndOpenedUrlsAreRecordedInOrder) {
    backend.callPage("SyncFiles", {});
    backend.callPage("gd_ad_fun", {"a", "b c"});
    backend.openUrl("https://one.test");
    backend.openUrl("https://two.test");
    EXPECT_EQ(backend.pageCalls(), (std::vector<std::string>{"SyncFiles()", "gd_ad_fun(a, b c)"}));
    EXPECT_EQ(backend.openedUrls(), (std::vector<std::string>{"https://one.test", "https://two.test"}));
}

TEST_F(HeadlessTest, PlatformPauseCursorAndQuitAreRecorded) {
    EXPECT_EQ(backend.platform(), PlatformKind::Web);
    Assets assets;
    backend.setCursor(Sprite{3}, {1, 2}, assets);
    EXPECT_EQ(backend.cursor(), Sprite{3});
    backend.setAudioPaused(true);
    EXPECT_TRUE(backend.audioPaused());
    backend.setAudioPaused(false);
    EXPECT_FALSE(backend.audioPaused());
    EXPECT_FALSE(backend.quitRequested());
    backend.quit();
    EXPECT_TRUE(backend.quitRequested());
}

TEST_F(HeadlessTest, PersistentDataPathIsCreated) {
    ASSERT_FALSE(std::filesystem::exists(dir + "/data"));
    const std::string path = backend.persistentDataPath();
    EXPECT_EQ(path, dir + "/data");
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(HeadlessTest, DecodeImageAcceptsPicturesOnly) {
    Bitmap made(3, 2, packPixel(0, 0, 255, 255));
    made.at(0, 0) = packPixel(255, 0, 0, 255);
    ASSERT_TRUE(writePng(dir + "/icon.png", made));

    SpriteInfo info;
    info.name = "icon";
    ASSERT_TRUE(backend.decodeImage(readAll(dir + "/icon.png"), info));
    EXPECT_EQ(info.pixelWidth, 3);
    EXPECT_EQ(info.pixelHeight, 2);
    ASSERT_EQ(info.rgba.size(), 3u * 2 * 4);
    EXPECT_EQ(std::vector<uint8_t>(info.rgba.begin(), info.rgba.begin() + 8),
              (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));
    EXPECT_EQ(info.name, "icon");

    for (const std::string& garbage : {std::string(), std::string("hello, not a picture"),
                                       readAll(dir + "/icon.png").substr(0, 20)}) {
        SpriteInfo bad;
        EXPECT_FALSE(backend.decodeImage(garbage, bad)) << garbage.size() << " bytes";
        EXPECT_TRUE(bad.rgba.empty());
    }
}

TEST_F(HeadlessTest, DecodeImageRefusesAPictureLargerThanTheLimit) {
    for (const auto& [w, h, accepted] : {std::tuple{kMaxPictureSide, 1, true}, std::tuple{kMaxPictureSide + 1, 1, false},
                                         std::tuple{1, kMaxPictureSide + 1, false}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        ASSERT_TRUE(writePng(dir + "/strip.png", Bitmap(w, h, packPixel(0, 0, 0, 255))));
        SpriteInfo info;
        EXPECT_EQ(backend.decodeImage(readAll(dir + "/strip.png"), info), accepted);
        EXPECT_EQ(info.rgba.empty(), !accepted);
    }
}

TEST_F(HeadlessTest, ScreenshotDrawsTheLastFrameAtTheReferenceResolution) {
    Assets assets;
    {
        DrawList list = rt::makeList({1, 1, 1, 1});
        list.camera.referenceResolution = {320, 180};
        list.items = {rt::spriteItem(rt::addSolid(assets, {1, 0, 0, 1}), {0, 0}, {8, 9})};
        backend.present(list, assets);
    }  // the backend keeps its own copy of the frame
    std::string error;
    ASSERT_TRUE(backend.saveScreenshot(dir + "/shot.png", &error)) << error;
    Bitmap shot;
    ASSERT_TRUE(readPng(dir + "/shot.png", shot, &error)) << error;
    ASSERT_EQ(shot.width, 320);
    ASSERT_EQ(shot.height, 180);
    EXPECT_EQ(shot.at(10, 90), packPixel(255, 0, 0, 255)) << "the left half is the red item";
    EXPECT_EQ(shot.at(310, 90), packPixel(255, 255, 255, 255)) << "the right half the clear colour";

    // At half the size: the same picture, half as wide and high.
    ASSERT_TRUE(backend.saveScreenshot(dir + "/half.png", &error, 0.5f)) << error;
    ASSERT_TRUE(readPng(dir + "/half.png", shot, &error)) << error;
    ASSERT_EQ(shot.width, 160);
    ASSERT_EQ(shot.height, 90);
    EXPECT_EQ(shot.at(5, 45), packPixel(255, 0, 0, 255));
    EXPECT_EQ(shot.at(155, 45), packPixel(255, 255, 255, 255));
}

TEST_F(HeadlessTest, ScreenshotAtAHugeReferenceResolutionIsRefusedNotAborted) {
    Assets assets;
    DrawList list = rt::makeList();
    list.camera.referenceResolution = {1e9f, 1e9f};
    backend.present(list, assets);
    std::string error;
    EXPECT_FALSE(backend.saveScreenshot(dir + "/huge.png", &error));
    EXPECT_NE(error.find("1000000000x1000000000 is too large to draw"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir + "/huge.png"));
}

TEST_F(HeadlessTest, ScreenshotToAnUnwritablePlaceFails) {
    Assets assets;
    backend.present(rt::makeList(), assets);
    std::string error;
    EXPECT_FALSE(backend.saveScreenshot(dir + "/no/such/folder/shot.png", &error));
    EXPECT_FALSE(error.empty());
}

// A mono 16-bit WAV of `seconds` at 8000 Hz, with an extra chunk before the samples.
void writeWav(const std::string& path, double seconds) {
    const uint32_t rate = 8000, byteRate = rate * 2, dataSize = uint32_t(seconds * byteRate);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(char((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&](uint16_t v) { out.put(char(v & 0xFF)); out.put(char(v >> 8)); };
    out << "RIFF";
    u32(4 + 8 + 16 + 8 + 3 + 1 + 8 + dataSize);
    out << "WAVEfmt ";
    u32(16);
    u16(1), u16(1), u32(rate), u32(byteRate), u16(2), u16(16);
    out << "LIST";
    u32(3);
    out << "abc" << '\0';  // an odd-sized chunk is padded to an even size
    out << "data";
    u32(dataSize);
    out << std::string(dataSize, '\0');
}

TEST_F(HeadlessTest, WavLengthComesFromTheHeader) {
    writeWav(dir + "/half.wav", 0.5);
    std::ofstream(dir + "/text.wav") << "RIFF but not really a wave file";
    struct Case {
        std::string file;
        double seconds;
    };
    const Case cases[] = {{dir + "/half.wav", 0.5}, {dir + "/text.wav", -1}, {dir + "/missing.wav", -1}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(wavLengthSeconds(c.file), c.seconds) << c.file;
}

// The bundled sounds are MP3: their lengths are the rendered sounds' (LAME's header tells
// the encoder's delay and padding), and a file that only looks like one has none.
TEST_F(HeadlessTest, Mp3LengthComesFromTheFrameHeaders) {
    const std::string sounds = std::string(ESCAPE_SOURCE_DIR) + "/content/sounds/";
    std::ofstream(dir + "/fake.mp3") << "\xFF\xFBnot really frames";
    struct Case {
        std::string file;
        double seconds;
    };
    const Case cases[] = {{sounds + "Bg_snd.mp3", 134.4},
                          {sounds + "Gameover_snd.mp3", 2.2},
                          {sounds + "Clk_snd.mp3", 0.09},
                          {dir + "/fake.mp3", -1},
                          {dir + "/missing.mp3", -1}};
    for (const Case& c : cases) {
        EXPECT_NEAR(eng::mp3LengthSeconds(c.file), c.seconds, 1.0 / 22050) << c.file;
        EXPECT_NEAR(eng::soundLengthSeconds(c.file), c.seconds, 1.0 / 22050) << c.file;
    }
}

TEST_F(HeadlessTest, SoundsPlayForTheirClipLength) {
    writeWav(dir + "/click.wav", 0.5);
    std::ofstream(dir + "/music.ogg") << "not decoded here";
    Assets assets;
    const Sound click = assets.addSound({"click", dir + "/click.wav"});
    const Sound music = assets.addSound({"music", dir + "/music.ogg"});

    backend.playSound("fx", click, 1, false, assets);
    backend.playSound("loop", click, 1, true, assets);
    backend.playSound("bg", music, 1, false, assets);
    EXPECT_TRUE(backend.isSoundPlaying("fx"));
    backend.advanceTime(0.3);
    EXPECT_TRUE(backend.isSoundPlaying("fx"));
    backend.setAudioPaused(true);
    backend.advanceTime(5);  // paused: audio time stands still
    EXPECT_TRUE(backend.isSoundPlaying("fx"));
    backend.setAudioPaused(false);
    backend.advanceTime(0.3);
    EXPECT_FALSE(backend.isSoundPlaying("fx")) << "0.6 s of a 0.5 s clip";
    EXPECT_TRUE(backend.isSoundPlaying("loop"));
    EXPECT_TRUE(backend.isSoundPlaying("bg")) << "unknown length: plays until stopped";

    backend.playSound("fx", click, 1, false, assets);
    EXPECT_TRUE(backend.isSoundPlaying("fx")) << "playing again restarts";
    backend.stopSound("bg");
    backend.stopSound("loop");
    EXPECT_FALSE(backend.isSoundPlaying("bg"));
    EXPECT_FALSE(backend.isSoundPlaying("loop"));
    backend.playSound("none", Sound{}, 1, false, assets);
    EXPECT_FALSE(backend.isSoundPlaying("none")) << "no clip, no sound";
    EXPECT_FALSE(backend.isSoundPlaying("never"));
}

}  // namespace
