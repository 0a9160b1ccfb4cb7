// Each game keeps its own save, named after the game the scene names: the bundled game reads
// the save of earlier installs from where they wrote it, and a copy of it under another name,
// or with no name at all, neither reads that save nor writes over it.
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "state/savefile/save_file.h"
#include "tests/game/game_support.h"

namespace gametest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBundledSave = "Tarvo_Brennock_Escape_Game.txt";

// The bundled scene file with its "game" key replaced by `game` ("" removes it).
std::string bundledSceneWithGame(const std::string& game) {
    std::ifstream in(contentDir() + "/scene.json");
    std::stringstream text;
    text << in.rdbuf();
    const std::regex key(R"re("game": \{[^}]*\},)re");
    std::string scene = text.str();
    EXPECT_TRUE(std::regex_search(scene, key)) << "the bundled scene names its game";
    return std::regex_replace(scene, key, game.empty() ? std::string() : "\"game\": " + game + ",",
                              std::regex_constants::format_first_only);
}

// The save files in a data folder (the push service keeps a record of its own there too).
std::vector<std::string> savesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".txt" && e.path().filename() != "push_subscription.txt")
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class GameName : public GameTest {};

TEST_F(GameName, TheBundledGameResumesTheSaveOfEarlierInstalls) {
    launch(Launch().from(savedGame("in_progress")));
    EXPECT_EQ(global->saveFilePath(), data.path() + "/" + kBundledSave);
    EXPECT_TRUE(active("Title/Play_Page/Resume"));
    EXPECT_TRUE(Global::code_arr[3]);  // the saved drawer
}

TEST_F(GameName, ACopyUnderAnotherNameHasASaveOfItsOwn) {
    const save::Bytes before = savetest::readBytes(savedGame("in_progress") + "/" + kBundledSave);
    launch(Launch().from(savedGame("in_progress")).scene(bundledSceneWithGame(R"({"name": "Another_Game"})")));
    EXPECT_EQ(global->saveFilePath(), data.path() + "/Another_Game.txt");
    EXPECT_FALSE(active("Title/Play_Page/Resume")) << "a never-played game offers no Resume";
    EXPECT_FALSE(Global::code_arr[3]);
    EXPECT_EQ(savesIn(data.path()), (std::vector<std::string>{"Another_Game.txt", kBundledSave}));
    EXPECT_EQ(savetest::readBytes(data.path() + "/" + kBundledSave), before)
        << "the other game's save is left as it was";
}

TEST_F(GameName, ACopyThatNamesNoGameNeitherReadsNorWritesTheBundledSave) {
    launch(Launch().from(savedGame("in_progress")).scene(bundledSceneWithGame("")));
    const std::string own = fs::path(global->saveFilePath()).filename().string();
    EXPECT_TRUE(own.starts_with("unnamed-")) << own;
    EXPECT_FALSE(active("Title/Play_Page/Resume"));
    EXPECT_EQ(savesIn(data.path()), (std::vector<std::string>{kBundledSave, own}));
}

}  // namespace
}  // namespace gametest
