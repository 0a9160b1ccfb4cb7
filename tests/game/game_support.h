// The bundled game (or a scene given as text) started on the headless backend, with a fresh
// data folder or a copy of a saved one, and a player's hands: presses and releases at the
// centre of an object's collider, routed as the engine routes them, in frames of 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "state/Global.h"
#include "state/savefile/save_data.h"
#include "tests/save/save_support.h"

namespace gametest {

// Folders of saved games that the scenario scripts also start from.
std::string savedGame(const std::string& name);  // tests/scenarios/saves/<name>
std::string contentDir();                         // the bundled game
// What the loader reports for a scene whose root holds `objects` (a JSON list's inside),
// with the game's components, in the bundled game's folder: each problem's text.
std::vector<std::string> sceneProblems(const std::string& objects);

struct Launch {
    eng::PlatformKind platform = eng::PlatformKind::Desktop;
    std::string savedFrom;        // a folder whose files are copied into the data folder first
    uint64_t seed = 1;
    bool testMode = false;        // as escape-room --test-mode
    std::string sceneJson;        // a scene given as text (pictures from the bundled game); "" = the bundled game
    std::string sceneDir;         // or a scene folder of its own
    std::function<void(eng::ComponentRegistry&)> registerMore;  // test components the scene names
    // The backend, when a test needs another (web requests to a real server); the headless one by default.
    std::function<std::unique_ptr<eng::HeadlessBackend>(eng::PlatformKind, const std::string& dataDir)> makeBackend;
    std::function<void(eng::Engine&)> beforeStart;  // runs after loading, before the scene starts
    std::vector<std::string> systemLanguages;  // the player's system's languages (none: English)
    std::string language;                      // a language asked for outside the game (--lang)

    Launch& on(eng::PlatformKind p) { platform = p; return *this; }
    Launch& from(std::string folder) { savedFrom = std::move(folder); return *this; }
    Launch& seeded(uint64_t s) { seed = s; return *this; }
    Launch& inTestMode() { testMode = true; return *this; }
    Launch& scene(std::string json) { sceneJson = std::move(json); return *this; }
    Launch& folder(std::string dir) { sceneDir = std::move(dir); return *this; }
    Launch& registering(std::function<void(eng::ComponentRegistry&)> f) { registerMore = std::move(f); return *this; }
    Launch& withBackend(decltype(makeBackend) f) { makeBackend = std::move(f); return *this; }
    Launch& before(std::function<void(eng::Engine&)> f) { beforeStart = std::move(f); return *this; }
    Launch& systemIn(std::vector<std::string> tags) { systemLanguages = std::move(tags); return *this; }
    Launch& askingFor(std::string tag) { language = std::move(tag); return *this; }
};

class GameTest : public ::testing::Test {
protected:
    // Loads and starts the scene and runs its first frames (start-up and the title page).
    void launch(const Launch& how = {});

    eng::GameObject at(std::string_view path) const;  // fails the test when missing
    bool active(std::string_view path) const { return at(path).activeInHierarchy(); }

    void frames(int n);
    void wait(double seconds);  // whole frames, rounded
    void pointerTo(std::string_view path);  // moves the pointer over the object (one frame)
    void press(std::string_view path);      // one frame
    void release(std::string_view path);    // one frame
    void click(std::string_view path);      // press, release, one more frame
    void tap(eng::Vec2 world);              // down and up in one frame (a quick tap), one more frame
    // A hand's drag: press at `from`, move to `to` over `steps` frames, release a frame later.
    void drag(std::string_view from, std::string_view to, int steps = 5);
    void dragTo(std::string_view from, eng::Vec2 world, int steps = 5);
    void key(eng::Key k);

    // Title page to room 1: a new game (Play, then Start on the instructions page).
    void newGame();
    // Title page to room 1, keeping the loaded progress.
    void resumeGame();

    // The save file as the game would read it; none (test failed) when it does not read.
    std::optional<save::SaveData> saved() const;
    bool saveFileExists() const;
    void removeSaveFile() const;
    int logCount(std::string_view text) const;  // lines containing `text`
    int soundCount(const std::string& name) const;

    template <class T>
    T* component(std::string_view path) const {
        T* c = at(path).get<T>();
        if (!c) ADD_FAILURE() << "no component on " << path;
        return c;
    }

    savetest::TempDir data;
    std::unique_ptr<eng::HeadlessBackend> backend;
    std::unique_ptr<eng::Engine> engine;
    Global* global = nullptr;

private:
    void step(int n);
    eng::Vec2 screenPointOf(std::string_view path) const;
    eng::Vec2 screenPointOfWorld(eng::Vec2 world) const;
    void dragBetween(eng::Vec2 from, eng::Vec2 to, int steps);
};

}  // namespace gametest
