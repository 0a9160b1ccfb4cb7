// The save file on disk: atomic replacement, and loading that never loses a damaged file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>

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
        {"text", {'h', 'e', 'l', 'l', 'o'}, "truncated file"},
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

// What may lie where the save file should be, besides a file: each is refused without
// blocking and without reading it, kept aside when it can be moved, and the game starts afresh.
TEST(SaveFile, OnlyARegularFileOfASaneSizeIsRead) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "not a regular file (a FIFO)"},
        {"a link to an endless device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "not a regular file (a character device)"},
        {"a sparse 2 GB file",
         [](const std::string& p) {
             writeBytes(p, {1});
             fs::resize_file(p, uintmax_t(2) << 30);
         },
         "more than a save file can be"},
        {"one byte over the limit", [](const std::string& p) { writeBytes(p, Bytes(save::kMaxSaveFileBytes + 1, 0)); },
         "more than a save file can be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("game.txt");
        c.make(path);
        auto load = std::async(std::launch::async, [&] { return save::loadSaveFile(path); });
        if (load.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Release a reader stuck on the FIFO, so that the test can end and say so.
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            FAIL() << "loading blocked";
        }
        const auto outcome = load.get();
        EXPECT_EQ(outcome.status, save::LoadOutcome::Unreadable);
        EXPECT_NE(outcome.reason.find(c.reason), std::string::npos) << outcome.reason;
        EXPECT_EQ(outcome.keptAs, path + ".unreadable");
        EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << "moved aside";
        EXPECT_TRUE(fs::exists(fs::symlink_status(outcome.keptAs)));
    }
}

TEST(SaveFile, AFileAtTheSizeLimitIsReadWhole) {
    TempDir dir;
    const std::string path = dir.file("big.txt");
    writeBytes(path, Bytes(save::kMaxSaveFileBytes, 7));
    std::string why;
    const auto bytes = save::readFile(path, &why);
    ASSERT_TRUE(bytes.has_value()) << why;
    EXPECT_EQ(bytes->size(), save::kMaxSaveFileBytes);
}

TEST(SaveFile, AFifoThatCannotBeMovedIsLoggedAsKeptNowhere) {
    TempDir dir;
    const std::string folder = dir.file("locked");
    fs::create_directory(folder);
    const std::string path = folder + "/game.txt";
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    // An existing ".unreadable" name for every number leaves no name to move it to.
    writeBytes(path + ".unreadable", {1});
    for (int n = 2; n < 1000; ++n) writeBytes(path + ".unreadable." + std::to_string(n), {1});
    const auto outcome = save::loadSaveFile(path);
    EXPECT_EQ(outcome.status, save::LoadOutcome::Unreadable);
    EXPECT_EQ(outcome.keptAs, "");
    EXPECT_NE(outcome.reason.find("a FIFO"), std::string::npos) << outcome.reason;
}

}  // namespace
