// The save file on disk: atomic replacement, and loading that never loses a damaged file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "state/savefile/nrbf_reader.h"
#include "state/savefile/save_file.h"
#include "tests/save/save_support.h"

namespace {

using namespace savetest;
using save::Bytes;
namespace fs = std::filesystem;

std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SaveFile, PathIsFolderSlashGameNameDotTxt) {
    EXPECT_EQ(save::saveFilePath("/data/x", "Tarvo_Brennock_Escape_Game"), "/data/x/Tarvo_Brennock_Escape_Game.txt");
}

TEST(SaveFile, ReplaceWritesTheWholeFileAndLeavesNothingElse) {
    TempDir dir;
    const std::string path = dir.file("game.txt");
    const Bytes first = save::writeSaveFile(save::SaveData::initial());
    ASSERT_EQ(save::replaceFile(path, first), std::nullopt);
    EXPECT_EQ(readBytes(path), first);

    save::SaveData d = save::SaveData::initial();
    d.inv_arr.add(9);
    const Bytes second = save::writeSaveFile(d);
    ASSERT_EQ(save::replaceFile(path, second), std::nullopt);
    EXPECT_EQ(readBytes(path), second);
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"game.txt"});
}

TEST(SaveFile, FailedReplaceSaysWhyAndKeepsTheOldFile) {
    TempDir dir;
    EXPECT_NE(save::replaceFile(dir.file("missing/game.txt"), {1, 2, 3}).value_or("").find("cannot create"), std::string::npos);

    // The target is a folder: the rename fails, the temporary file goes, the folder stays.
    const std::string path = dir.file("game.txt");
    fs::create_directory(path);
    fs::create_directory(path + "/inside");
    const auto why = save::replaceFile(path, {1, 2, 3});
    ASSERT_TRUE(why.has_value());
    EXPECT_NE(why->find("cannot replace"), std::string::npos) << *why;
    EXPECT_TRUE(fs::is_directory(path + "/inside"));
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"game.txt"});
}

TEST(SaveFile, LoadsMissingAndGoodFiles) {
    TempDir dir;
    const std::string path = dir.file("game.txt");
    EXPECT_EQ(save::loadSaveFile(path).status, save::LoadOutcome::Missing);

    const save::SaveData d = build(interopStates()[2]);
    save::replaceFile(path, save::writeSaveFile(d));
    const auto loaded = save::loadSaveFile(path);
    ASSERT_EQ(loaded.status, save::LoadOutcome::Loaded) << loaded.reason;
    EXPECT_EQ(loaded.data, d);
}

TEST(SaveFile, ShortFlagArraysArePaddedLongOnesKept) {
    TempDir dir;
    const std::string path = dir.file("game.txt");
    const StateSpec spec{.name = "x", .lengths = {0, 1, 50, 105, 106, 300}, .set = {{{}, {0}, {49}, {104}, {105}, {299}}}};
    save::replaceFile(path, save::writeSaveFile(build(spec)));
    const auto loaded = save::loadSaveFile(path);
    ASSERT_EQ(loaded.status, save::LoadOutcome::Loaded) << loaded.reason;
    const size_t want[] = {105, 105, 105, 105, 106, 300};
    for (size_t i = 0; i < 6; ++i) {
        const auto& flags = loaded.data.*save::kFlagMembers[i].array;
        EXPECT_EQ(flags.size(), want[i]) << save::kFlagMembers[i].name;
        EXPECT_EQ(std::count(flags.begin(), flags.end(), true), spec.set[i].size()) << save::kFlagMembers[i].name;
        for (int n : spec.set[i]) EXPECT_TRUE(flags[static_cast<size_t>(n)]) << save::kFlagMembers[i].name << n;
    }
}

TEST(SaveFile, UnreadableFileIsKeptAsideWithTheReason) {
    TempDir dir;
    const std::string path = dir.file("game.txt");
    const Bytes good = save::writeSaveFile(save::SaveData::initial());
    struct Case {
        const char* what;
        Bytes content;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "empty file"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a save file"},
        {"cut", Bytes(good.begin(), good.begin() + 200), "larger than the file"},
    };
    std::string expectKept = path + ".unreadable";
    for (size_t i = 0; i < std::size(cases); ++i) {
        writeBytes(path, cases[i].content);
        const auto outcome = save::loadSaveFile(path);
        ASSERT_EQ(outcome.status, save::LoadOutcome::Unreadable) << cases[i].what;
        EXPECT_NE(outcome.reason.find(cases[i].reason), std::string::npos) << cases[i].what << ": " << outcome.reason;
        // An earlier kept file is not overwritten: the next one gets a number.
        if (i > 0) expectKept = path + ".unreadable." + std::to_string(i + 1);
        EXPECT_EQ(outcome.keptAs, expectKept) << cases[i].what;
        EXPECT_FALSE(fs::exists(path)) << cases[i].what;
        EXPECT_EQ(readBytes(outcome.keptAs), cases[i].content) << cases[i].what;
    }
}

TEST(SaveFile, FileThatCannotBeOpenedIsUnreadable) {
    TempDir dir;
    const std::string path = dir.file("game.txt");
    fs::create_directory(path);
    const auto outcome = save::loadSaveFile(path);
    EXPECT_EQ(outcome.status, save::LoadOutcome::Unreadable);
    EXPECT_FALSE(outcome.reason.empty());
    EXPECT_TRUE(fs::is_directory(path + ".unreadable"));
}

}  // namespace
