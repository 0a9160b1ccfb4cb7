// The screen capture: the scale from the container's height and the capture's, at most
// one pending capture however often it is asked for, the handler list's own rule (one run
// per entry, the last run wins), the export to PNG files, and the room view driving it;
// the scene's export folder and resolutions checked when it loads.
#include <filesystem>
#include <fstream>

#include "app/game_hooks.h"
#include "platform/loader/scene_loader.h"
#include "platform/png_encode.h"
#include "platform/render/png_io.h"
#include "services/MyScreenShot.h"
#include "services/ScreenshotManager.h"
#include "tests/services/services_support.h"

namespace servicestest {
namespace {

// A capture service with its resolutions and a MyScreenShot whose container is `container`
// units high.
std::string captureScene(int width, int height, float container) {
    return R"({
      "camera": {"height": 7.2},
      "root": {"name": "Canvas", "scale": [0.01, 0.01, 1], "components": [{"type": "Global", "Canvas": "#root", "MyScreenShot": "shot"}],
        "children": [
          {"name": "backdrop", "scale": [80, 45], "sprite": {"picture": "pictures/black.svg", "order": 0}},
          {"name": "manager", "components": [{"type": "ScreenshotManager", "resolutions": [
             {"width": 64, "height": 36, "active": false}, {"width": )" + std::to_string(width) + R"(, "height": )" +
           std::to_string(height) + R"(}]}]},
          {"name": "shot", "components": [{"type": "MyScreenShot", "m_Texture": "shot/texture", "m_ImageContainer": "shot/container"}],
           "children": [{"name": "texture", "image": {"picture": null, "size": [100, 100]}},
                        {"name": "container", "image": {"picture": null, "size": [100, )" + std::to_string(container) + R"(]}}]}
        ]}
    })";
}

class Capture : public ServicesTest {
protected:
    void start(int width, int height, float container) {
        launch(gametest::Launch().scene(captureScene(width, height, container)));
        shot = component<MyScreenShot>("shot");
        manager = component<ScreenshotManager>("manager");
    }
    MyScreenShot* shot = nullptr;
    ScreenshotManager* manager = nullptr;
};

TEST_F(Capture, AContainer720HighAndACapture1440HighGiveHalf) {
    start(2560, 1440, 720);
    shot->Capture();
    frames(2);
    const eng::SpriteInfo* tex = engine->assets().sprite(at("shot/texture").image()->sprite);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->pixelWidth, 2560) << "the first active resolution";
    EXPECT_EQ(tex->pixelHeight, 1440);
    EXPECT_FLOAT_EQ(Global::ss_scale, 0.5f);
    EXPECT_EQ(at("shot/texture").localScale(), (eng::Vec3{0.5f, 0.5f, 0.5f}));
}

TEST_F(Capture, AskingEveryFrameKeepsOneCapturePendingAtATime) {
    start(64, 36, 36);
    for (int i = 0; i < 5; ++i) shot->Capture();
    EXPECT_EQ(ScreenshotManager::HandlerCount(shot), 1u);
    EXPECT_EQ(engine->pendingCaptures(), 1u);
    frames(1);  // drawn and captured
    frames(1);  // ended
    EXPECT_EQ(ScreenshotManager::HandlerCount(shot), 0u);
    EXPECT_EQ(backend->captures(), 1);
    for (int i = 0; i < 30; ++i) {
        shot->Capture();
        frames(1);
    }
    EXPECT_LE(ScreenshotManager::onCaptureEnd.get().size(), 1u) << "the list never grows";
    EXPECT_LE(backend->captures(), 17);
}

// The room asks for a capture every frame: a frame that draws what the last capture drew is
// that capture again, without drawing it; a change is drawn anew.
TEST_F(Capture, AFrameThatDrawsTheSameIsCapturedOnceAndAChangeAnew) {
    start(64, 36, 36);
    at("shot/texture").setActive(false);  // the capture itself is not in the frame it captures
    frames(1);
    shot->Capture();
    frames(2);
    const int drawn = backend->captures();
    auto pixels = [&] { return engine->assets().sprite(manager->FirstActiveTexture())->rgba; };
    const std::vector<uint8_t> first = pixels();
    ASSERT_FALSE(first.empty());
    for (int i = 0; i < 3; ++i) {
        shot->Capture();
        frames(2);
    }
    EXPECT_EQ(backend->captures(), drawn);
    EXPECT_EQ(pixels(), first);
    at("backdrop").setActive(false);  // the clear colour shows (black too: only the drawing counts here)
    shot->Capture();
    frames(2);
    EXPECT_EQ(backend->captures(), drawn + 1);
    EXPECT_EQ(pixels().size(), first.size());
}

TEST_F(Capture, ACaptureRunsEachPendingHandlerOnceAndTheLastRunWins) {
    start(64, 36, 72);
    std::vector<int> runs;
    static int owners[3];
    for (int k = 0; k < 3; ++k)
        ScreenshotManager::onCaptureEnd.get().push_back({&owners[k], [k, &runs] {
                                                             runs.push_back(k);
                                                             ScreenshotManager::RemoveHandler(&owners[k]);
                                                         }});
    shot->Capture();  // its own entry comes last
    frames(2);
    EXPECT_EQ(runs, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(ScreenshotManager::onCaptureEnd.get().empty());
    EXPECT_FLOAT_EQ(Global::ss_scale, 2.0f);
}

TEST_F(Capture, TheCaptureShowsTheDrawnFrameAndIsExportedAsPngFiles) {
    start(64, 36, 36);
    shot->Capture();
    frames(2);
    const eng::SpriteInfo* tex = engine->assets().sprite(manager->FirstActiveTexture());
    ASSERT_NE(tex, nullptr);
    ASSERT_EQ(tex->rgba.size(), 64u * 36 * 4);
    EXPECT_LT(tex->rgba[0] + tex->rgba[1] + tex->rgba[2], 30) << "the black backdrop";
    EXPECT_EQ(tex->rgba[3], 255);
    const uint32_t revision = tex->revision;
    shot->Capture();
    frames(2);
    EXPECT_EQ(engine->assets().sprite(manager->FirstActiveTexture())->revision, revision + 1) << "one sprite, new pixels";

    shot->OnSaveCallback();
    std::vector<std::filesystem::path> files;
    for (const auto& f : std::filesystem::directory_iterator(data.path() + "/screenshots")) files.push_back(f.path());
    ASSERT_EQ(files.size(), 1u) << "the inactive resolution has no capture";
    eng::Bitmap read;
    std::string error;
    ASSERT_TRUE(eng::readPng(files[0].string(), read, &error)) << error;
    EXPECT_EQ(read.width, 64);
    EXPECT_EQ(read.height, 36);
}

// A capture of the frame on screen shows what was drawn at the end of the last step, not
// what the scene has become since; before the first frame there is nothing to capture.
TEST_F(Capture, TheShownFrameIsTheOneDrawnLast) {
    {
        eng::HeadlessBackend b(eng::PlatformKind::Desktop, data.path());
        eng::Engine e(b);
        EXPECT_FALSE(e.captureShownFrame({{4, 4}}).at(0).ok);
    }
    start(64, 36, 36);
    at("shot/texture").setActive(false);
    frames(1);
    // The container is a white rectangle at the centre, on the black backdrop.
    auto centre = [&] {
        const std::vector<eng::FrameCapture> shots = engine->captureShownFrame({{64, 36}});
        EXPECT_EQ(shots.size(), 1u);
        EXPECT_TRUE(shots[0].ok);
        return shots[0].rgba.empty() ? -1 : int(shots[0].rgba[size_t(18 * 64 + 32) * 4]);
    };
    at("shot/container").setActive(false);
    EXPECT_GT(centre(), 200) << "still the white container on screen";
    frames(1);
    EXPECT_LT(centre(), 30) << "the backdrop, once drawn";
    EXPECT_EQ(engine->pendingCaptures(), 0u);
}

// The load's report of a scene with one capture service of the given fields ("" when it loads).
std::string managerProblems(const std::string& data, const std::string& fields) {
    eng::HeadlessBackend b(eng::PlatformKind::Desktop, data);
    eng::Engine e(b);
    registerGameComponents(e.registry());
    const eng::LoadResult r = eng::loadSceneFromString(
        e, R"({"root": {"children": [{"name": "manager", "components": [{"type": "ScreenshotManager", )" + fields + "}]}]}}",
        gametest::contentDir(), "test scene");
    return r.ok() ? "" : r.report();
}

std::string resolutionsOf(int count, int width, int height) {
    std::string s = R"("resolutions": [)";
    for (int i = 0; i < count; ++i)
        s += std::string(i ? ", " : "") + R"({"width": )" + std::to_string(width) + R"(, "height": )" +
             std::to_string(height) + "}";
    return s + "]";
}

TEST_F(Capture, TheExportFolderIsAPathInsideTheDataFolder) {
    struct Case {
        const char* folder;
        bool ok;
    };
    for (const Case& c : {Case{"screenshots", true}, Case{"shots/today", true}, Case{"./shots", true}, Case{"a..b", true},
                          Case{"", true}, Case{"/tmp/escape-shots", false}, Case{"../outside", false},
                          Case{"shots/../../outside", false}, Case{"..", false}, Case{"..\\outside", false},
                          Case{"\\\\server\\share", false}, Case{"C:shots", false}, Case{"C:/shots", false}}) {
        SCOPED_TRACE(c.folder);
        std::string json;  // the folder as a JSON string
        for (const char* ch = c.folder; *ch; ++ch) json += *ch == '\\' ? std::string("\\\\") : std::string(1, *ch);
        const std::string report = managerProblems(data.path(), R"("export_folder": ")" + json + "\"");
        if (c.ok) {
            EXPECT_EQ(report, "");
        } else {
            EXPECT_NE(report.find("manager: ScreenshotManager.export_folder: "), std::string::npos) << report;
        }
    }
}

TEST_F(Capture, TheResolutionsAreBoundedInNumberAndPixels) {
    struct Case {
        int count, width, height;
        bool ok;
    };
    for (const Case& c : {Case{8, 64, 36, true}, Case{4, 3840, 2160, true}, Case{1, 8192, 8192, false},
                          Case{9, 64, 36, false}, Case{5, 3840, 2160, false}, Case{40, 8192, 8192, false},
                          Case{1, 8193, 1, false}, Case{1, 1, 8193, false}}) {
        SCOPED_TRACE(std::to_string(c.count) + " x " + std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::string report = managerProblems(data.path(), resolutionsOf(c.count, c.width, c.height));
        if (c.ok) {
            EXPECT_EQ(report, "");
        } else {
            EXPECT_NE(report.find("manager: ScreenshotManager.resolutions: "), std::string::npos) << report;
        }
    }
}

// What code sets after the load is held to the same rules: nothing is written outside the
// data folder, and a list beyond the bounds captures nothing.
TEST_F(Capture, ValuesSetAtRunTimeStayWithinTheSameBounds) {
    start(64, 36, 36);
    shot->Capture();
    frames(2);
    ASSERT_TRUE(manager->FirstActiveTexture().valid());
    const std::filesystem::path outside = std::filesystem::path(data.path()).parent_path() / "escape-capture-outside";
    std::filesystem::remove_all(outside);
    manager->export_folder = "../escape-capture-outside";
    EXPECT_TRUE(manager->ExportAll().empty());
    EXPECT_FALSE(std::filesystem::exists(outside));
    std::filesystem::remove_all(outside);  // what a faulty export made
    EXPECT_EQ(logCount("screenshot: nothing exported"), 1);

    const int drawn = backend->captures();
    manager->resolutions.assign(kMaxCaptureResolutions + 1, CaptureResolution{64, 36, true});
    for (int i = 0; i < 3; ++i) {
        manager->CaptureAll();
        frames(2);
    }
    EXPECT_EQ(backend->captures(), drawn);
    EXPECT_EQ(logCount("screenshot: nothing captured"), 1);
}

TEST(PngEncode, WritesWhatAPngReaderReadsBack) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{200, 120}}) {  // the last needs two stored blocks
        std::vector<uint8_t> px(size_t(w) * h * 4);
        for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 7 + 3);
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
        const std::string png = eng::encodePng(w, h, px);
        const std::string file = ::testing::TempDir() + "/encode.png";
        std::ofstream(file, std::ios::binary).write(png.data(), std::streamsize(png.size()));
        eng::Bitmap read;
        ASSERT_TRUE(eng::readPng(file, read));
        ASSERT_EQ(read.width, w);
        ASSERT_EQ(read.height, h);
        EXPECT_EQ(read.toStraightRgba(), px);
    }
    EXPECT_TRUE(eng::encodePng(2, 2, std::vector<uint8_t>(3)).empty());
}

// The room is captured when a view opens over it, from the frame on screen then (the one
// drawn before the opening), and at no other time: not while it is only shown, not on the
// frames of the open view, not when the player walks to another room.
TEST_F(Capture, InTheBundledGameTheRoomIsCapturedOnlyAsAViewOpensAsItWasOnScreen) {
    launch();
    newGame();
    frames(10);
    EXPECT_EQ(backend->captures(), 0) << "nothing captured while the room is only shown";
    EXPECT_EQ(engine->pendingCaptures(), 0u);
    click("inventory/right_arw");
    frames(60);
    click("inventory/left_arw");
    frames(60);
    EXPECT_EQ(backend->captures(), 0) << "nor when another room takes its place";

    press("Bg1/clok1");
    const std::vector<uint8_t> room = backend->renderLastFrame(160, 90).toStraightRgba();
    release("Bg1/clok1");
    ASSERT_TRUE(Global::zoom);
    EXPECT_EQ(backend->captures(), 1);
    const eng::GameObject shown = at("MyScreenShot/capture");
    const eng::SpriteInfo* tex = engine->assets().sprite(shown.image()->sprite);
    ASSERT_NE(tex, nullptr) << "the capture is in place before the view's first frame";
    EXPECT_EQ(tex->pixelWidth, 160);
    EXPECT_EQ(tex->pixelHeight, 90);
    EXPECT_TRUE(tex->rgba == room) << "the room as it was on screen when the view opened";
    EXPECT_FLOAT_EQ(Global::ss_scale, 1.0f);
    EXPECT_EQ(at("zoom_container/bg").localScale(), (eng::Vec3{100, 100, 100}));
    frames(60);
    EXPECT_EQ(backend->captures(), 1) << "none on the open view's frames";
    EXPECT_EQ(engine->pendingCaptures(), 0u);
}

}  // namespace
}  // namespace servicestest
