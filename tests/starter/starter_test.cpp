// The starter game is neutral: none of the bundled game's addresses, ids or identity texts
// (taken from the bundled game's own files, so a new one is caught too) is in any of its
// files; and each copy is a game of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "app/new_game.h"
#include "platform/loader/game_identity.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = ESCAPE_SOURCE_DIR "/content";
const fs::path kStarter = ESCAPE_STARTER_SOURCE_DIR;

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What makes the bundled game itself, from its files: the game's name, every address and id
// its scene data holds, and the texts that name it or its maker (the scene names its texts by
// key; the English table gives them).
std::set<std::string> bundledIdentity() {
    std::set<std::string> found;
    const json english = json::parse(readText(kContent / "lang" / "en.json"));
    const auto textOf = [&](const std::string& s) {
        return english.contains(s) && english[s].is_string() ? english[s].get<std::string>() : s;
    };
    const std::regex address(R"(^(https?://|[a-z0-9-]+(\.[a-z0-9-]+)*\.(example|com)\b))");
    const std::regex uuid(R"(^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$)");
    // Component fields and objects whose text is the bundled game's identity.
    const std::set<std::string> identityFields = {"walkthrough", "youtube", "android", "web_home", "welcome_title",
                                                  "welcome_message", "headline", "ad_controller_maker", "social_page",
                                                  "instruction", "touch_instruction", "title", "application_id"};
    const std::set<std::string> identityTexts = {"name", "title", "label"};  // title page, end screens, banners
    std::function<void(const json&, const std::string&)> walk = [&](const json& v, const std::string& key) {
        if (v.is_string()) {
            const std::string s = textOf(v.get<std::string>());
            if (std::regex_search(s, address) || std::regex_match(s, uuid) || identityFields.count(key)) found.insert(s);
            if (s.find("Stargazer") != std::string::npos || s.find("Tarvo") != std::string::npos) found.insert(s);
        } else if (v.is_object()) {
            for (auto it = v.begin(); it != v.end(); ++it)
                if (!it.key().starts_with("//")) walk(it.value(), it.key());
            if (v.contains("name") && v.contains("text") && identityTexts.count(v["name"].get<std::string>()) &&
                v["text"].is_object() && v["text"].value("text", "") != "")
                found.insert(textOf(v["text"]["text"].get<std::string>()));
        } else if (v.is_array()) {
            for (const auto& x : v) walk(x, key);
        }
    };
    for (const auto& e : fs::recursive_directory_iterator(kContent))
        if (e.path().extension() == ".json" && e.path().parent_path().filename() != "lang")
            walk(json::parse(readText(e.path())), "");
    // Texts that are no identity of anybody's (a button's "Play", a generic word) stay allowed.
    for (const char* neutral : {"Play", "Resume", "Start", "Cancel", "OK", "Skip", "Store", "Games", "New game",
                                "Advertisement", "Rate app", "Rate us", "More games", "Follow us", "Social", "Test off",
                                "Well done!", "How to play", "Close", "Next hint", "Hints", "English", "EN"})
        found.erase(neutral);
    found.erase("");
    return found;
}

TEST(Starter, HoldsNoneOfTheBundledGamesAddressesIdsOrIdentityTexts) {
    const std::set<std::string> identity = bundledIdentity();
    // The list is the bundled game's: its name, store page, push id and end-screen title among them.
    for (const char* known : {"Tarvo_Brennock_Escape_Game", "7b1f3c2a-5d4e-4f60-8a91-b2c3d4e5f607",
                              "https://play.google.com/store/apps/details?id=com.tarvobrennock.stargazershouse",
                              "You escaped the Stargazer's House!", "Skipping shows a short ad"})
        EXPECT_TRUE(identity.count(known)) << known << " should be among the bundled game's identity";
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(kStarter)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".json" && ext != ".txt" && ext != ".svg" && ext != ".md")) continue;
        ++files;
        const std::string text = readText(e.path());
        for (const std::string& s : identity)
            EXPECT_EQ(text.find(s), std::string::npos) << e.path() << " holds the bundled game's \"" << s << "\"";
        for (const char* word : {"tarvobrennock", "Tarvo", "Stargazer", "stargazer"})
            EXPECT_EQ(text.find(word), std::string::npos) << e.path() << " holds \"" << word << "\"";
    }
    EXPECT_GT(files, 3);
}

TEST(Starter, EachCopyIsAGameOfItsOwn) {
    const fs::path base = fs::temp_directory_path() / ("starter-test-" + std::to_string(::getpid()));
    fs::remove_all(base);
    ASSERT_FALSE(app::writeStarter(kStarter.string(), (base / "one").string(), 1));
    ASSERT_FALSE(app::writeStarter(kStarter.string(), (base / "two").string(), 2));
    const eng::GameIdentity one = eng::peekGameIdentity((base / "one").string());
    const eng::GameIdentity two = eng::peekGameIdentity((base / "two").string());
    EXPECT_TRUE(one.named);
    EXPECT_EQ(one.name, "one");
    EXPECT_EQ(two.name, "two");
    const auto pushId = [](const fs::path& dir) {
        std::smatch m;
        const std::string scene = readText(dir / "scene.json");
        std::regex_search(scene, m, std::regex(R"re("push_app_id": "([^"]+)")re"));
        return m.size() > 1 ? m[1].str() : std::string();
    };
    EXPECT_NE(pushId(base / "one"), pushId(base / "two"));
    EXPECT_NE(pushId(base / "one"), pushId(kStarter));
    // A folder that is not empty is never written into.
    const auto refused = app::writeStarter(kStarter.string(), (base / "one").string(), 3);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("is not empty"), std::string::npos) << *refused;
    std::ofstream(base / "file") << "x";
    EXPECT_TRUE(app::writeStarter(kStarter.string(), (base / "file").string(), 4));
    fs::remove_all(base);
}

TEST(Starter, NamesFromFoldersAreSafeGameNames) {
    const struct {
        const char* dir;
        const char* name;
    } cases[] = {
        {"/tmp/Lighthouse", "Lighthouse"},      {"/tmp/my game", "my_game"},    {"/tmp/x/", "x"},
        {"/tmp/.hidden", "hidden"},             {"/tmp/..", "My_Escape_Room"}, {"/tmp/___", "My_Escape_Room"},
        {"/tmp/unnamed-1", "game-unnamed-1"},   {"/tmp/a.b..c", "a_b__c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app::starterName(c.dir), c.name) << c.dir;
        EXPECT_FALSE(eng::gameNameProblem(app::starterName(c.dir))) << c.dir;
    }
}

}  // namespace
