#include "tests/game/game_support.h"

#include <cmath>
#include <filesystem>

#include "app/game_hooks.h"
#include "platform/loader/scene_loader.h"
#include "platform/null_backend.h"
#include "state/savefile/nrbf_reader.h"
#include "state/savefile/save_file.h"

namespace gametest {

namespace fs = std::filesystem;

// Paths joined by std::filesystem: GCC 12 warns falsely (-Warray-bounds) on a literal
// appended to a std::string made from a macro.
std::string savedGame(const std::string& name) { return (fs::path(ESCAPE_SOURCE_DIR) / "tests/scenarios/saves" / name).string(); }
std::string contentDir() { return (fs::path(ESCAPE_SOURCE_DIR) / "content").string(); }

std::vector<std::string> sceneProblems(const std::string& objects) {
    eng::NullBackend backend;
    eng::Engine engine(backend);
    registerGameComponents(engine.registry());
    const eng::LoadResult r =
        eng::loadSceneFromString(engine, R"({"root": {"children": [)" + objects + "]}}", contentDir(), "t.json");
    std::vector<std::string> out;
    for (const auto& p : r.problems) out.push_back(p.text());
    return out;
}

void GameTest::launch(const Launch& how) {
    engine.reset();
    backend.reset();
    if (!how.savedFrom.empty()) {
        std::error_code ec;
        fs::copy(how.savedFrom, data.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        ASSERT_FALSE(ec) << "cannot copy " << how.savedFrom << ": " << ec.message();
    }
    backend = how.makeBackend ? how.makeBackend(how.platform, data.path())
                              : std::make_unique<eng::HeadlessBackend>(how.platform, data.path());
    eng::EngineOptions options;
    options.seed = how.seed;
    options.testMode = how.testMode;
    options.languages = how.systemLanguages;
    options.language = how.language;
    engine = std::make_unique<eng::Engine>(*backend, options);
    resetGameForRun();
    registerGameComponents(engine->registry());
    if (how.registerMore) how.registerMore(engine->registry());
    const eng::LoadResult loaded = how.sceneJson.empty()
                                       ? eng::loadScene(*engine, how.sceneDir.empty() ? contentDir() : how.sceneDir)
                                       : eng::loadSceneFromString(*engine, how.sceneJson, contentDir(), "test scene");
    ASSERT_TRUE(loaded.ok()) << loaded.report();
    if (how.beforeStart) how.beforeStart(*engine);
    engine->scene().start();
    global = engine->scene().root().get<Global>();
    ASSERT_NE(global, nullptr);
    frames(2);  // start-up, then the title page's own start
}

eng::GameObject GameTest::at(std::string_view path) const {
    eng::GameObject o = engine->scene().find(path);
    if (!o) ADD_FAILURE() << "no object " << path;
    return o;
}

void GameTest::step(int n) {
    for (int i = 0; i < n; ++i) {
        engine->step(1.0f / 60);
        backend->advanceTime(1.0 / 60);
    }
}

void GameTest::frames(int n) { step(n); }
void GameTest::wait(double seconds) { step(static_cast<int>(std::lround(seconds * 60))); }

eng::Vec2 GameTest::screenPointOf(std::string_view path) const {
    const eng::GameObject o = at(path);
    EXPECT_NE(o.collider(), nullptr) << path << " has no collider";
    return screenPointOfWorld(o.colliderBounds().center());
}

eng::Vec2 GameTest::screenPointOfWorld(eng::Vec2 world) const {
    const eng::Rect view = engine->camera().viewRect();
    const eng::Vec2 ref = engine->camera().referenceResolution;
    return {(world.x - view.min.x) / view.size().x * ref.x, (world.y - view.min.y) / view.size().y * ref.y};
}

void GameTest::pointerTo(std::string_view path) {
    engine->input().setPointer(screenPointOf(path));
    step(1);
}

void GameTest::press(std::string_view path) {
    engine->input().setPointer(screenPointOf(path));
    engine->input().pressPointer();
    step(1);
}

void GameTest::release(std::string_view path) {
    engine->input().setPointer(screenPointOf(path));
    engine->input().releasePointer();
    step(1);
}

void GameTest::click(std::string_view path) {
    press(path);
    engine->input().releasePointer();
    step(2);
}

void GameTest::tap(eng::Vec2 world) {
    engine->input().setPointer(screenPointOfWorld(world));
    engine->input().pressPointer();
    engine->input().releasePointer();
    step(2);
}

void GameTest::dragBetween(eng::Vec2 from, eng::Vec2 to, int steps) {
    engine->input().setPointer(from);
    engine->input().pressPointer();
    step(1);
    for (int i = 1; i <= steps; ++i) {
        engine->input().setPointer(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        step(1);
    }
    engine->input().releasePointer();
    step(1);
}

void GameTest::drag(std::string_view from, std::string_view to, int steps) {
    dragBetween(screenPointOf(from), screenPointOf(to), steps);
}

void GameTest::dragTo(std::string_view from, eng::Vec2 world, int steps) {
    dragBetween(screenPointOf(from), screenPointOfWorld(world), steps);
}

void GameTest::key(eng::Key k) {
    engine->input().pressKey(k);
    step(1);
}

void GameTest::newGame() {
    click("Title/Play_Page/Play");
    if (active("Title/Play_Page/Alert")) click("Title/Play_Page/Alert/ok");
    click("Title/inst/Start");
    wait(0.3);
}

void GameTest::resumeGame() {
    click("Title/Play_Page/Resume");
    wait(0.3);
}

std::optional<save::SaveData> GameTest::saved() const {
    std::string error;
    const auto bytes = save::readFile(global->saveFilePath(), &error);
    if (!bytes) {
        ADD_FAILURE() << "no save file: " << error;
        return std::nullopt;
    }
    save::ReadResult r = save::readSaveFile(*bytes);
    if (!r.ok()) {
        ADD_FAILURE() << "the save file does not read: " << r.error->describe();
        return std::nullopt;
    }
    save::padFlags(r.data);
    return r.data;
}

bool GameTest::saveFileExists() const { return fs::exists(global->saveFilePath()); }
void GameTest::removeSaveFile() const { fs::remove(global->saveFilePath()); }

int GameTest::logCount(std::string_view text) const {
    int n = 0;
    for (const auto& line : engine->log().lines()) n += line.find(text) != std::string::npos;
    return n;
}

int GameTest::soundCount(const std::string& name) const {
    int n = 0;
    for (const auto& s : engine->soundLog()) n += s == name;
    return n;
}

}  // namespace gametest
