// Audio, web requests, the page bridge, cursor and quitting, as the engine forwards them.
#include "tests/engine/engine_support.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

using Services = EngineTest;

TEST_F(Services, SoundsAreForwardedAndLogged) {
    const eng::Sound clip = engine.assets().addSound({"door.wav", "/x/door.wav"});
    engine.playSound("Dooropen_snd", clip);
    engine.playSound("Bg_snd", clip, 0.5f, true);
    engine.playSound("Dooropen_snd", clip);
    engine.stopSound("Bg_snd");
    EXPECT_THAT(engine.soundLog(), ElementsAre("Dooropen_snd", "Bg_snd", "Dooropen_snd"));
    EXPECT_THAT(backend.playing, ElementsAre("Dooropen_snd", "Bg_snd", "Dooropen_snd"));
    EXPECT_FALSE(engine.isSoundPlaying("Bg_snd"));
    EXPECT_TRUE(engine.isSoundPlaying("Dooropen_snd"));
    engine.setAudioPaused(true);
    EXPECT_TRUE(engine.audioPaused());
    EXPECT_TRUE(backend.paused);
}

TEST_F(Services, AudioSourcePlaysOnAwakeWhenFirstShown) {
    eng::GameObject g = scene.create("music");
    g.setActive(false);
    auto* src = g.addAudio();
    src->clip = engine.assets().addSound({"bg.wav", "/x/bg.wav"});
    src->playOnAwake = true;
    scene.start();
    EXPECT_TRUE(engine.soundLog().empty());
    g.setActive(true);
    EXPECT_THAT(engine.soundLog(), ElementsAre("music"));
}

TEST_F(Services, WebRequestContinuesInALaterFrameAtTheInputStage) {
    backend.answers["http://a/list.json"] = {false, 200, "", "[1]"};
    std::vector<std::string> got;
    eng::GameObject g = scene.create("g");
    Probe* p = probe(g, "p");
    scene.start();
    engine.step(0.02f);
    take();
    p->hook = [&](Probe&, const std::string& ev) {
        if (ev == "update" && got.empty())
            engine.httpGetText("http://a/list.json", [&](eng::HttpResponse r) {
                got.push_back(r.body);
                journal.push_back("reply");
            });
    };
    engine.step(0.02f);
    EXPECT_TRUE(got.empty()) << "never inside the request's own frame";
    engine.step(0.02f);
    EXPECT_THAT(got, ElementsAre("[1]"));
    EXPECT_THAT(take(), ElementsAre("p:update", "reply", "p:update")) << "before the frame's updates";
}

TEST_F(Services, ImageRequestRegistersTheDecodedPicture) {
    struct Case {
        const char* what;
        std::optional<eng::HttpResponse> answer;
        bool sprite;
    };
    const Case cases[] = {
        {"picture", eng::HttpResponse{false, 200, "", "PIC 4 2"}, true},
        {"not a picture", eng::HttpResponse{false, 200, "", "<html>"}, false},
        {"network error", std::nullopt, false},
    };
    for (const Case& c : cases) {
        RecordingBackend b;
        eng::Engine e(b);
        if (c.answer) b.answers["http://a/icon.png"] = *c.answer;
        std::optional<eng::Sprite> got;
        e.httpGetImage("http://a/icon.png", [&](eng::Sprite s, eng::HttpResponse) { got = s; });
        e.step(0.02f);
        ASSERT_TRUE(got.has_value()) << c.what;
        EXPECT_EQ(got->valid(), c.sprite) << c.what;
        if (c.sprite) {
            const eng::SpriteInfo* info = e.assets().sprite(*got);
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(info->pixelWidth, 4);
            EXPECT_EQ(info->name, "http://a/icon.png");
        }
    }
}

TEST_F(Services, EveryRequestHandsItsSizeLimitToTheBackend) {
    struct Case {
        const char* what;
        size_t asked;   // RequestLimits.maxBytes
        size_t handed;  // what the backend gets
    };
    const Case cases[] = {
        {"no limit of its own", 0, eng::kMaxAnswerBytes},
        {"a list's", 262144, 262144},
        {"more than any answer may have", eng::kMaxAnswerBytes * 4, eng::kMaxAnswerBytes},
    };
    for (const Case& c : cases) {
        RecordingBackend b;
        eng::Engine e(b);
        eng::RequestLimits limits;
        limits.maxBytes = c.asked;
        e.httpGetText("http://a/list.json", [](eng::HttpResponse) {}, limits);
        e.httpGetImage("http://a/icon.png", [](eng::Sprite, eng::HttpResponse) {}, limits);
        EXPECT_EQ(b.requestLimits, (std::vector<size_t>{c.handed, c.handed})) << c.what;
    }
}

TEST_F(Services, ReplyAfterTheEngineIsGoneIsDropped) {
    RecordingBackend b;
    bool called = false;
    {
        eng::Engine e(b);
        e.httpGetText("http://x", [&](eng::HttpResponse) { called = true; });
    }
    b.pollCompletions();
    EXPECT_FALSE(called);
}

TEST_F(Services, PageCallsAreLoggedThenForwarded) {
    engine.callPage("SyncFiles");
    engine.callPage("gd_ad_fun", {"a", "b"});
    EXPECT_TRUE(engine.log().contains("page call: SyncFiles()"));
    EXPECT_TRUE(engine.log().contains("page call: gd_ad_fun(a, b)"));
    EXPECT_THAT(backend.pageCalls, ElementsAre("SyncFiles/0", "gd_ad_fun/2"));
}

TEST_F(Services, CallsFromThePageReachExposedFunctions) {
    std::string domain;
    engine.exposeToPage("vesta_call", [&](const std::string& arg) { domain = arg; });
    EXPECT_TRUE(engine.callFromPage("vesta_call", "example.com"));
    EXPECT_EQ(domain, "example.com");
    EXPECT_FALSE(engine.callFromPage("other", "x"));
    EXPECT_TRUE(engine.log().contains("other"));
}

TEST_F(Services, CursorUrlAndQuit) {
    const eng::Sprite cur = makeSprite(engine, "cursor");
    engine.setCursor(cur, {1, 1});
    engine.openUrl("https://example.com/walkthrough");
    EXPECT_FALSE(engine.quitRequested());
    engine.quit();
    EXPECT_EQ(backend.cursor, cur);
    EXPECT_THAT(backend.opened, ElementsAre("https://example.com/walkthrough"));
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_TRUE(backend.quitCalled);
}

TEST_F(Services, ClockAdvancesAtTheStartOfTheStep) {
    eng::GameObject g = scene.create("g");
    Probe* p = probe(g, "p");
    std::vector<double> seen;
    p->hook = [&](Probe&, const std::string& ev) {
        if (ev == "update") seen.push_back(engine.time());
    };
    scene.start();
    engine.step(0.25f);
    engine.step(0.5f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_DOUBLE_EQ(seen[0], 0.25);
    EXPECT_DOUBLE_EQ(seen[1], 0.75);
    EXPECT_EQ(engine.deltaTime(), 0.5f);
    EXPECT_EQ(engine.frameCount(), 2u);
}

}  // namespace
}  // namespace enginetest
