// The game's text tables: what a table file may hold, how a scene names its texts by key,
// which language a player's system picks, and a change of language at run time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/limits.h"
#include "platform/loader/scene_loader.h"
#include "platform/loader/text_tables.h"
#include "tests/loader/loader_support.h"

namespace {

namespace fs = std::filesystem;
using loader_test::TestEngine;

// A scene folder of its own: scene.json and the tables given, removed afterwards.
class SceneFolder {
public:
    // Writes each entry to its path below a new folder. Names may contain folders, such as
    // "lang/en.json", whose parents are created first.
    explicit SceneFolder(const std::map<std::string, std::string>& files) {
        static int n = 0;
        // The process id keeps test programs that run side by side apart, and the counter does so
        // for folders within one process. What an earlier process with the same id left behind is
        // cleared before anything is written.
        dir_ = fs::temp_directory_path() / ("text-tables-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        fs::remove_all(dir_);
        for (const auto& [name, text] : files) {
            fs::create_directories((dir_ / name).parent_path());
            std::ofstream(dir_ / name, std::ios::binary) << text;
        }
    }
    ~SceneFolder() { fs::remove_all(dir_); }
    std::string path() const { return dir_.string(); }

private:
    fs::path dir_;
};

// Holds a text in an active object, in an inactive one and in a template, so that a change of
// language can be checked in all three places.
const std::string kScene =
    R"({"root": {"children": [{"name": "Label", "text": {"text": "label.hello"}},
        {"name": "Off", "active": false, "text": {"text": "label.bye"}}]},
        "templates": [{"name": "T", "text": {"text": "label.hello"}}]})";
const std::string kEnglish = R"({"//": "a comment", "language.name": "English", "label.hello": "Hello",
    "label.bye": "Bye", "label.count": "{n} of {total}"})";

// Loads a scene folder made of the given files and returns its problems as text, with no entries
// when the load went well.
std::vector<std::string> problemsOf(const std::map<std::string, std::string>& files) {
    SceneFolder folder(files);
    TestEngine t;
    const auto result = eng::loadScene(t.engine, folder.path());
    std::vector<std::string> out;
    for (const auto& p : result.problems) {
        std::string s = p.text();
        // Cuts the temporary folder and the slash after it from the front, which leaves
        // "lang/en.json: ..." and makes the expected texts independent of where the folder lies. A
        // problem that does not begin with the folder is kept whole.
        out.push_back(s.substr(s.find(folder.path()) == 0 ? folder.path().size() + 1 : 0));
    }
    if (!result.ok()) EXPECT_EQ(t.engine.scene().root().childCount(), 0) << "a failed load builds nothing";
    return out;
}

TEST(TextTables, WhatATableFileMayHold) {
    // One byte more than the limit; ATextAtTheBoundLoads tests the limit itself.
    const std::string tooLong(eng::kMaxTextBytes + 1, 'x');
    const struct {
        const char* what;
        std::map<std::string, std::string> tables;  // lang/NAME -> text
        std::vector<std::string> problems;
    } cases[] = {
        {"English alone", {{"en.json", kEnglish}}, {}},
        {"a table that lacks keys (they fall back to English)", {{"en.json", kEnglish}, {"de.json", R"({"label.hello": "Hallo"})"}}, {}},
        {"not an object", {{"en.json", "[1]"}}, {"lang/en.json: expected an object of texts by key, got an array"}},
        {"a text that is no string", {{"en.json", R"({"label.hello": 3, "label.bye": "Bye"})"}},
         {"lang/en.json: label.hello: expected a text, got the number 3"}},
        {"a key of other characters", {{"en.json", R"({"label hello": "Hello"})"}},
         {"lang/en.json: label hello: a key is letters, digits, '_', '-' and '.'"}},
        {"a text over the bound", {{"en.json", R"({"label.hello": ")" + tooLong + R"("})"}},
         {"lang/en.json: label.hello: a text of 4097 bytes is longer than the limit of 4096"}},
        {"no English table", {{"de.json", R"({"label.hello": "Hallo"})"}},
         {"lang/en.json: missing: the English table holds every key, and every other table falls back to it"}},
        {"a file name that is no language", {{"en.json", kEnglish}, {"de_1.json", "{}"}},
         {"lang/de_1.json: 'de_1' is no language tag (\"en\", \"de\", \"pt-BR\")"}},
        {"a syntax error", {{"en.json", "{\n\"a\": }"}}, {"lang/en.json:2:6: "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::string> files = {{"scene.json", R"({"root": {}})"}};
        for (const auto& [name, text] : c.tables) files["lang/" + name] = text;
        const auto got = problemsOf(files);
        // Equal counts rule out additional problems and keep the index in the loop below within
        // both lists.
        ASSERT_EQ(got.size(), c.problems.size()) << (got.empty() ? "" : got[0]);
        // Only the beginning is compared, so a row may stop before the JSON parser's own wording.
        // In the syntax error the stray "}" is the sixth character of the second line, hence 2:6.
        for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(got[i].starts_with(c.problems[i])) << got[i];
    }
}

TEST(TextTables, ATextAtTheBoundLoads) {
    // Exactly as long as the limit allows. The different last character would be missing if the
    // text were cut short.
    const std::string text = std::string(eng::kMaxTextBytes - 1, 'x') + "!";
    SceneFolder folder({{"scene.json", kScene}, {"lang/en.json", R"({"label.hello": ")" + text + R"(", "label.bye": "Bye"})"}});
    TestEngine t;
    ASSERT_TRUE(eng::loadScene(t.engine, folder.path()).ok());
    EXPECT_EQ(t.engine.scene().find("Label").text()->text, text);
}

TEST(TextTables, ASceneNamesItsTextsByKeyAndShowsTheChosenLanguage) {
    SceneFolder folder({{"scene.json", kScene},
                        {"lang/en.json", kEnglish},
                        {"lang/de.json", R"({"language.name": "Deutsch", "label.hello": "Hallo"})"}});
    TestEngine t;
    // The wish is set before the load, which then chooses among the tables it finds. There is none
    // for "de-AT", so the plain "de" is taken.
    t.engine.texts().prefer({"de-AT"});
    ASSERT_TRUE(eng::loadScene(t.engine, folder.path()).ok());
    EXPECT_EQ(t.engine.texts().language(), "de");
    EXPECT_EQ(t.engine.texts().languages(), (std::vector<std::string>{"de", "en"}));
    eng::GameObject label = t.engine.scene().find("Label"), off = t.engine.scene().find("Off");
    eng::GameObject tmpl = t.engine.scene().templates().at(0);
    EXPECT_EQ(label.text()->text, "Hallo");
    EXPECT_EQ(off.text()->text, "Bye") << "a key German lacks shows English";
    EXPECT_EQ(tmpl.text()->text, "Hallo");

    // At once, also in an inactive object and a template; an unknown language changes nothing.
    ASSERT_TRUE(t.engine.setLanguage("en"));
    EXPECT_EQ(label.text()->text, "Hello");
    EXPECT_EQ(off.text()->text, "Bye");
    EXPECT_EQ(tmpl.text()->text, "Hello");
    EXPECT_FALSE(t.engine.setLanguage("fr"));
    EXPECT_EQ(t.engine.texts().language(), "en");

    // A text set by code keeps its values across a change.
    t.engine.showText(label, "label.count", {{"n", "2"}, {"total", "3"}});
    EXPECT_EQ(label.text()->text, "2 of 3");
    // German had no label.count until now. The label can turn from "2 of 3" into "2 von 3" only if
    // it keeps the key and the values, not just the finished string.
    t.engine.texts().addTable("de", {{"label.count", "{n} von {total}"}});
    ASSERT_TRUE(t.engine.setLanguage("de"));
    EXPECT_EQ(label.text()->text, "2 von 3");
    // and a text that is no table's (a score) stays what it is.
    t.engine.showPlainText(off, "12345");
    ASSERT_TRUE(t.engine.setLanguage("en"));
    // This object was bound to label.bye at load. Showing plain text has to drop that key, or the
    // change to English would bring back "Bye".
    EXPECT_EQ(off.text()->text, "12345");
}

TEST(TextTables, TheGameCodesOwnTextsNeedNoTable) {
    // A scene folder without the ui. keys still names and shows them, in English.
    SceneFolder folder({{"scene.json", R"({"root": {"children": [{"name": "L", "text": {"text": "ui.exit.title"}}]}})"},
                        {"lang/en.json", kEnglish},
                        {"lang/de.json", R"({"ui.exit.title": "Spiel beenden"})"}});
    TestEngine t;
    ASSERT_TRUE(eng::loadScene(t.engine, folder.path()).ok());
    eng::GameObject l = t.engine.scene().find("L");
    // Neither table of this folder has the key in English, so the text comes from builtinTexts().
    // A table can still translate it, as the German one does below.
    EXPECT_EQ(l.text()->text, "Exit Game");
    ASSERT_TRUE(t.engine.setLanguage("de"));
    EXPECT_EQ(l.text()->text, "Spiel beenden");
}

TEST(TextTables, TheBuiltInTextsAreTheBundledGamesEnglishOnes) {
    TestEngine t;
    std::vector<eng::LoadProblem> problems;
    const eng::TextTables tables = eng::readTextTables(ESCAPE_SOURCE_DIR "/content", problems);
    // The message after << is evaluated only when the check fails, so problems[0] is not read from
    // an empty list.
    ASSERT_TRUE(problems.empty()) << problems[0].text();
    const eng::TextTable& en = tables.at("en");
    // Checked in both directions: each built-in text must stand word for word in the bundled
    // English table, and each "ui." key of that table must be built in. Changing one side means
    // changing the other.
    for (const auto& [key, text] : eng::builtinTexts()) {
        ASSERT_TRUE(en.contains(key)) << key;
        EXPECT_EQ(en.at(key), text) << key;
    }
    for (const auto& [key, text] : en)
        if (key.starts_with("ui.")) EXPECT_TRUE(eng::builtinTexts().contains(key)) << key;
}

TEST(TextLanguage, ThePlayersLanguagesFindTheNearestTable) {
    const std::vector<std::string> tables = {"de", "en", "es", "fr", "pt-BR"};
    // Upper and lower case, "_" for "-" and an encoding such as ".UTF-8" make no difference. A
    // region without a table falls back to its language, and "pt-PT" even to the table of another
    // region, "pt-BR". Wishes are tried in order: "ja" has no table, so "es-MX" decides and gives
    // "es". If none fits, or the list is empty, English is used.
    const struct {
        std::vector<std::string> preferred;
        std::string chosen;
    } cases[] = {
        {{"de-AT"}, "de"},
        {{"de_DE.UTF-8"}, "de"},
        {{"pt"}, "pt-BR"},
        {{"pt-PT"}, "pt-BR"},
        {{"pt_BR"}, "pt-BR"},
        {{"FR-ca"}, "fr"},
        {{"ja", "es-MX"}, "es"},
        {{"ja"}, "en"},
        {{"C", "POSIX"}, "en"},
        {{}, "en"},
        {{"en-GB", "de"}, "en"},
    };
    for (const auto& c : cases) {
        std::string seen;
        for (const auto& p : c.preferred) seen += p + " ";
        EXPECT_EQ(eng::matchLanguage(c.preferred, tables), c.chosen) << seen;
    }
    EXPECT_EQ(eng::matchLanguage({"de"}, {"en"}), "en") << "only the tables there are count";
}

TEST(TextLanguage, ValuesArePutIntoTheirNames) {
    EXPECT_EQ(eng::fillText("Hint {n} of {total}", {{"n", "2"}, {"total", "3"}}), "Hint 2 of 3");
    EXPECT_EQ(eng::fillText("{total}: {n}", {{"n", "2"}, {"total", "3"}}), "3: 2") << "a translation may move them";
    // The single "{" at the end has no closing brace, so it must come through as plain text rather
    // than count as the start of a name.
    EXPECT_EQ(eng::fillText("{n} {other} {", {{"n", "1"}}), "1 {other} {") << "a name without a value stays";
}

}  // namespace
