// The game's name from the scene's "game" key: the names that may name files and folders
// load, every other is refused with its field; a scene that names no game gets a name of its
// own from its folder's place, never another game's, and the bundled game keeps the name and
// folders its earlier installs saved under.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/loader/game_identity.h"
#include "platform/loader/scene_loader.h"
#include "tests/loader/loader_support.h"

namespace {

using loader_test::TestEngine;
namespace fs = std::filesystem;

// The game value is pasted in as raw JSON, not quoted, so a case can also pass something that is
// no object, such as the bare string "ok". The root stays empty so that the "game" key is the only
// thing a load could complain about.
std::string sceneWithGame(const std::string& game) { return R"({"game": )" + game + R"(, "root": {}})"; }

TEST(GameIdentity, NamesThatAreSafeAsFileNamesLoadAndNameTheGame) {
    struct Case {
        const char* game;
        const char* name;
    } cases[] = {
        {R"({"name": "Tarvo_Brennock_Escape_Game"})", "Tarvo_Brennock_Escape_Game"},
        {R"({"name": "my-room.2", "desktopFolder": "rooms", "webFolder": "rooms-web"})", "my-room.2"},
        {R"({"name": "7seas"})", "7seas"},
    };
    for (const auto& c : cases) {
        // A new engine for each case, so a name set by an earlier case cannot satisfy this one.
        TestEngine t;
        const auto result = eng::loadSceneFromString(t.engine, sceneWithGame(c.game), ".", "scene.json");
        ASSERT_TRUE(result.ok()) << c.game << ": " << result.report();
        EXPECT_EQ(t.engine.gameName(), c.name) << c.game;
    }
}

TEST(GameIdentity, NamesThatCouldLeaveTheirFolderOrHideAreRefusedWithTheirField) {
    // `expected` is a fragment looked for anywhere in the problem's text, so a case need not spell
    // out what the text puts before the field or after the reason.
    struct Case {
        const char* game;
        const char* expected;
    } cases[] = {
        {R"({"name": "../other"})", "game.name: a game's name starts with a letter or a digit"},
        {R"({"name": "a/b"})", "game.name: a game's name is made of letters"},
        {R"({"name": "a\\b"})", "game.name: a game's name is made of letters"},
        {R"({"name": "a..b"})", "game.name: a game's name cannot hold \"..\""},
        {R"({"name": ".hidden"})", "game.name: a game's name starts with a letter or a digit"},
        {R"({"name": ""})", "game.name: a game's name cannot be empty"},
        {R"({"name": "two words"})", "game.name: a game's name is made of letters"},
        {R"({"name": "unnamed-0123456789abcdef"})", "game.name: \"unnamed-...\" is kept for the games that name none"},
        {R"({"name": "ok", "desktopFolder": "/home/x"})", "game.desktopFolder: a game's name starts with"},
        {R"({"name": "ok", "webFolder": ".."})", "game.webFolder: a game's name starts with"},
        {R"({"name": 3})", "game.name: expected a string"},
        {R"({"desktopFolder": "x"})", "game.name: the game needs a name"},
        {R"({"name": "ok", "title": "x"})", "unknown"},
        {R"("ok")", "game: expected an object"},
    };
    for (const auto& c : cases) {
        TestEngine t;
        const auto result = eng::loadSceneFromString(t.engine, sceneWithGame(c.game), ".", "scene.json");
        // Exactly one problem: a refused name must not bring further complaints with it. Being an
        // ASSERT, it also guards the `problems[0]` below, and the first case to fail here ends the
        // test.
        ASSERT_EQ(result.problems.size(), 1u) << c.game << ": " << result.report();
        EXPECT_NE(result.problems[0].text().find(c.expected), std::string::npos)
            << c.game << ": " << result.problems[0].text();
        EXPECT_EQ(t.engine.gameName(), "") << c.game << ": a refused scene names no game";
    }
    // The longest name allowed is 64 characters, checked on both sides of the limit. The result
    // converts to true when there is a problem.
    EXPECT_TRUE(eng::gameNameProblem(std::string(65, 'a')));
    EXPECT_FALSE(eng::gameNameProblem(std::string(64, 'a')));
}

TEST(GameIdentity, AnUnnamedSceneIsNamedAfterItsFolderAndNoOtherGame) {
    // The process id keeps runs going on at the same time out of each other's folders.
    const fs::path base = fs::temp_directory_path() / ("game-identity-" + std::to_string(::getpid()));
    fs::create_directories(base / "one");
    fs::create_directories(base / "two");
    std::string names[2];
    int i = 0;
    for (const char* folder : {"one", "two"}) {
        TestEngine t;
        // The scene text is handed over directly and nothing is written to the folder, so the two
        // loads differ only in the folder they are given, and "one" still has no scene file when
        // it is peeked at below.
        const auto result = eng::loadSceneFromString(t.engine, R"({"root": {}})", (base / folder).string(), "scene.json");
        ASSERT_TRUE(result.ok()) << result.report();
        names[i++] = t.engine.gameName();
    }
    EXPECT_NE(names[0], names[1]);
    for (const auto& n : names) {
        EXPECT_TRUE(n.starts_with("unnamed-")) << n;
        // A derived name must pass the general name check even though a scene that writes an
        // "unnamed-" name itself is refused, so that refusal cannot move into `gameNameProblem`.
        EXPECT_FALSE(eng::gameNameProblem(n)) << n;
        EXPECT_NE(n, "Tarvo_Brennock_Escape_Game");
    }
    // The same folder however it is written.
    EXPECT_EQ(eng::derivedIdentity((base / "one").string()).name, names[0]);
    // A trailing slash or a detour through ".." must not change the derived name, or the same game
    // would get another name depending on how its folder was typed.
    EXPECT_EQ(eng::derivedIdentity((base / "one/").string()).name, names[0]);
    EXPECT_EQ(eng::derivedIdentity((base / "two/../one").string()).name, names[0]);
    // Read before the load: without a scene file, or without a "game" key, the derived name.
    EXPECT_EQ(eng::peekGameIdentity((base / "one").string()).name, names[0]);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the next line reads it.
    std::ofstream(base / "two/scene.json") << R"({"root": {}})";
    EXPECT_EQ(eng::peekGameIdentity((base / "two").string()).desktopFolder, names[1]);
    // Opening the stream again truncates the file, so this scene replaces the previous one. A peek
    // has no problem list here: for a name the load would refuse, it falls back to the derived
    // name.
    std::ofstream(base / "two/scene.json") << R"({"game": {"name": "../x"}, "root": {}})";
    EXPECT_EQ(eng::peekGameIdentity((base / "two").string()).name, names[1]);
    fs::remove_all(base);
}

TEST(GameIdentity, TheBundledGameKeepsTheSaveAndFoldersOfEarlierInstalls) {
    // This reads the real scene in the source tree, so changing its "game" key fails here.
    // Players' existing saves are found by these three values.
    const eng::GameIdentity id = eng::peekGameIdentity(ESCAPE_SOURCE_DIR "/content");
    EXPECT_TRUE(id.named);
    EXPECT_EQ(id.name, "Tarvo_Brennock_Escape_Game");
    EXPECT_EQ(id.desktopFolder, "escape-room");  // ~/.local/share/escape-room
    EXPECT_EQ(id.webFolder, "persistent");       // the page's IndexedDB "/persistent"
}

TEST(GameIdentity, FoldersDefaultToTheName) {
    const fs::path dir = fs::temp_directory_path() / ("game-identity-own-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Only the name is given, so both folders have to be filled in from it.
    std::ofstream(dir / "scene.json") << R"({"game": {"name": "Lighthouse"}, "root": {}})";
    const eng::GameIdentity id = eng::peekGameIdentity(dir.string());
    EXPECT_EQ(id.name, "Lighthouse");
    EXPECT_EQ(id.desktopFolder, "Lighthouse");
    EXPECT_EQ(id.webFolder, "Lighthouse");
    fs::remove_all(dir);
}

}  // namespace
