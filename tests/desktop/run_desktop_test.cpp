// The whole desktop run on SDL's dummy video and audio drivers: set-up, the frame loop and
// its ways to end.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "platform/field_table.h"
#include "platform/sdl/desktop.h"
#include "platform/sdl/save_warning.h"
#include "tests/desktop/desktop_support.h"

namespace {

// Counts its frames and asks the game to quit on the frame given.
class FrameProbe : public eng::Component {
    ENG_COMPONENT(FrameProbe)
public:
    static inline int frames = 0;
    static inline int quitOnFrame = -1;
    static inline float largestStep = 0;
    static inline float smallestStep = 1e9f;
    void onUpdate() override {
        ++frames;
        largestStep = std::max(largestStep, engine().deltaTime());
        smallestStep = std::min(smallestStep, engine().deltaTime());
        if (frames == quitOnFrame) engine().quit();
    }
    static void reset(int quitOn) {
        frames = 0;
        quitOnFrame = quitOn;
        largestStep = 0;
        smallestStep = 1e9f;
    }
};

const eng::ComponentType& FrameProbe::Type() {
    static const eng::ComponentType t = eng::describe<FrameProbe>("FrameProbe");
    return t;
}

class RunDesktop : public testing::Test {
protected:
    eng::DesktopOptions options() {
        eng::DesktopOptions o;
        o.dataDir = dir_.file("saves");
        o.cacheDir = dir_.file("cache");
        o.width = 320;
        o.height = 180;
        o.vsync = false;
        o.seed = 7;
        return o;
    }
    // Loads a one-object scene carrying the probe.
    std::function<bool(eng::Engine&)> probeScene(eng::Engine** seen = nullptr) {
        return [this, seen](eng::Engine& engine) {
            if (seen) *seen = &engine;
            dataPath_ = engine.persistentDataPath();
            platform_ = engine.platform();
            engine.scene().create("probe").add<FrameProbe>();
            return true;
        };
    }

    desktop_test::ScopedEnv video_{"SDL_VIDEODRIVER", "dummy"};
    desktop_test::ScopedEnv audio_{"SDL_AUDIODRIVER", "dummy"};
    desktop_test::ScratchDir dir_;
    std::string dataPath_;
    eng::PlatformKind platform_ = eng::PlatformKind::Desktop;
};

TEST_F(RunDesktop, AFailedSetUpEndsWithStatus1) {
    bool called = false;
    EXPECT_EQ(eng::runDesktop(options(), [&](eng::Engine&) { return called = true, false; }), 1);
    EXPECT_TRUE(called);
}

TEST_F(RunDesktop, TheGameQuittingEndsTheLoopAfterThatFrame) {
    FrameProbe::reset(3);
    auto o = options();
    o.quitAfterSeconds = 120;  // not reached
    o.platform = eng::PlatformKind::Android;
    EXPECT_EQ(eng::runDesktop(o, probeScene()), 0);
    EXPECT_EQ(FrameProbe::frames, 3);
    EXPECT_EQ(platform_, eng::PlatformKind::Android);
    EXPECT_EQ(dataPath_, dir_.file("saves"));
    EXPECT_TRUE(std::filesystem::is_directory(dataPath_));
}

TEST_F(RunDesktop, QuitsByItselfAfterTheTimeGivenWithBoundedSteps) {
    FrameProbe::reset(-1);
    auto o = options();
    o.quitAfterSeconds = 0.3;
    int shown = 0, framesWhenShown = -1;
    o.firstFrameShown = [&] {
        ++shown;
        framesWhenShown = FrameProbe::frames;
    };
    EXPECT_EQ(eng::runDesktop(o, probeScene()), 0);
    EXPECT_GT(FrameProbe::frames, 1);
    EXPECT_GE(FrameProbe::smallestStep, 0.0f);
    EXPECT_LE(FrameProbe::largestStep, 0.1f);
    EXPECT_EQ(shown, 1);             // once, for the first frame only
    EXPECT_EQ(framesWhenShown, 1);
}

// Events for the dialog, queued before the run starts (SDL keeps its queue while some part
// of it is initialised).
SDL_Event keyDown(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}
std::vector<SDL_Event> clickAt(float referenceX, float referenceY, int windowW, int windowH) {
    std::vector<SDL_Event> events(2);
    for (int i = 0; i < 2; ++i) {
        SDL_Event& e = events[i];
        e.type = i == 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = i == 0 ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = int(referenceX / 1280 * windowW);
        e.button.y = int((720 - referenceY) / 720 * windowH);
    }
    return events;
}

// A data folder that cannot hold the save file: the log says where and why, the player is
// asked in the window before the scene loads, and the game goes on only if they accept.
TEST_F(RunDesktop, AWrongDataFolderAsksThePlayerBeforeTheGameGoesOn) {
    desktop_test::writeFile(dir_.file("taken"), "a file");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    struct Case {
        const char* what;
        std::vector<SDL_Event> answer;
        bool playsOn;
    };
    const Case cases[] = {
        {"Return", {keyDown(SDLK_RETURN)}, true},
        {"a click on Play without saving", clickAt(eng::desktop::kPlayButtonX, eng::desktop::kButtonY, 320, 180), true},
        {"Escape", {keyDown(SDLK_ESCAPE)}, false},
        {"a click on Quit", clickAt(eng::desktop::kQuitButtonX, eng::desktop::kButtonY, 320, 180), false},
        {"a click beside the buttons, then the window closed", [&] {
             auto events = clickAt(640, 100, 320, 180);
             events.push_back(quit);
             return events;
         }(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameProbe::reset(2);
        auto o = options();
        o.dataDir = dir_.file("taken") + "/saves";
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        for (SDL_Event e : c.answer) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        std::vector<std::string> logAtSetUp;
        bool setUp = false;
        testing::internal::CaptureStderr();
        const int status = eng::runDesktop(o, [&](eng::Engine& engine) {
            setUp = true;
            logAtSetUp = engine.log().lines();
            return probeScene()(engine);
        });
        const std::string log = testing::internal::GetCapturedStderr();
        const std::string where = "data folder " + o.dataDir + " cannot be used: cannot create the folder " + o.dataDir +
                                  ": " + dir_.file("taken") + " is a file, not a folder; progress cannot be saved";
        EXPECT_NE(log.find(where), std::string::npos) << log;
        if (c.playsOn) {
            EXPECT_EQ(status, 0);
            EXPECT_TRUE(setUp);
            EXPECT_EQ(FrameProbe::frames, 2) << "the game plays on";
            ASSERT_FALSE(logAtSetUp.empty());
            EXPECT_NE(logAtSetUp.back().find("playing on without saving"), std::string::npos);
        } else {
            EXPECT_EQ(status, 1);
            EXPECT_FALSE(setUp) << "nothing is loaded or played";
            EXPECT_NE(log.find("quit: the player chose not to play without saving"), std::string::npos) << log;
        }
    }
}

TEST(NoSaveMessage, GivesTheReasonAndWhatPlayingOnMeans) {
    EXPECT_EQ(eng::desktop::noSaveMessage("cannot write in the folder /srv/saves: Read-only file system"),
              "The game cannot keep its save file: cannot write in the folder /srv/saves: Read-only file system.\n"
              "You can play on, but your progress will be lost when the game closes.");
    // In the language the game starts in, from the scene's tables (read before the scene loads).
    eng::Texts texts;
    texts.setTables({{"en", {}}, {"de", {{"ui.save.message", "Kein Speichern ({reason})."}}}});
    ASSERT_TRUE(texts.choose("de"));
    EXPECT_EQ(eng::desktop::noSaveMessage("x", &texts), "Kein Speichern (x).");
}

TEST_F(RunDesktop, AUsableDataFolderAsksNothing) {
    FrameProbe::reset(2);
    auto o = options();
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Event escape = keyDown(SDLK_ESCAPE);  // would answer a dialog with Quit
    SDL_PushEvent(&escape);
    EXPECT_EQ(eng::runDesktop(o, probeScene()), 0);
    EXPECT_EQ(FrameProbe::frames, 2) << "no dialog: the game ran";
    EXPECT_TRUE(std::filesystem::is_directory(dir_.file("saves")));
    EXPECT_TRUE(std::filesystem::is_empty(dir_.file("saves"))) << "the write check leaves nothing behind";
}

// The scene may have loaded while SDL started (it loads alongside), but nothing is played.
TEST_F(RunDesktop, NoWindowMeansStatus1WithoutAFrame) {
    desktop_test::ScopedEnv video("SDL_VIDEODRIVER", "no-such-driver");
    FrameProbe::reset(-1);
    EXPECT_EQ(eng::runDesktop(options(), probeScene()), 1);
    EXPECT_EQ(FrameProbe::frames, 0);
}

// The load runs on a thread of its own while the window opens; the frames that follow run
// on the caller's thread, after it.
TEST_F(RunDesktop, TheSceneLoadsAlongsideTheWindowAndPlaysAfterIt) {
    FrameProbe::reset(2);
    std::thread::id loadedOn;
    EXPECT_EQ(eng::runDesktop(options(), [&](eng::Engine& engine) {
                  loadedOn = std::this_thread::get_id();
                  return probeScene()(engine);
              }),
              0);
    EXPECT_NE(loadedOn, std::this_thread::get_id());
    EXPECT_EQ(FrameProbe::frames, 2);
}

}  // namespace
