// The whole desktop run on SDL's dummy video and audio drivers: set-up, the frame loop and
// its ways to end.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine.h"
#include "platform/field_table.h"
#include "platform/sdl/desktop.h"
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
    EXPECT_EQ(eng::runDesktop(o, probeScene()), 0);
    EXPECT_GT(FrameProbe::frames, 1);
    EXPECT_GE(FrameProbe::smallestStep, 0.0f);
    EXPECT_LE(FrameProbe::largestStep, 0.1f);
}

TEST_F(RunDesktop, NoWindowMeansStatus1WithoutSetUp) {
    desktop_test::ScopedEnv video("SDL_VIDEODRIVER", "no-such-driver");
    bool called = false;
    EXPECT_EQ(eng::runDesktop(options(), [&](eng::Engine&) { return called = true; }), 1);
    EXPECT_FALSE(called);
}

}  // namespace
