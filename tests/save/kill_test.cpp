// Crash safety: a process that saves in a loop is killed at random moments; whatever the
// moment, the file on disk is one whole save that the process wrote.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <set>

#include "state/savefile/nrbf_reader.h"
#include "state/savefile/save_file.h"
#include "tests/save/save_support.h"

namespace {

using namespace savetest;

// Save number k: its number as the fifth inventory entry, k % 40 further entries (so the
// file's length changes from save to save) and flags that depend on k.
save::SaveData stateFor(int k) {
    save::SaveData d = save::SaveData::initial();
    d.inv_arr.add(k);
    for (int i = 0; i < k % 40; ++i) d.inv_arr.add(i);
    d.hit_arr[static_cast<size_t>(k % 105)] = true;
    d.door_arr.assign(static_cast<size_t>(105 + k % 7), k % 2 == 0);
    d.resume = k % 3 == 0;
    return d;
}

TEST(SaveCrashSafety, KilledWhileSavingTheFileAlwaysLoads) {
    TempDir dir;
    const std::string path = dir.file("game.txt");
    ASSERT_EQ(save::replaceFile(path, save::writeSaveFile(stateFor(0))), std::nullopt);

    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> pause(0, 4000);  // microseconds
    std::set<int> seen;
    for (int round = 0; round < 200; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int k = (round + 1) * 100000;; ++k) save::replaceFile(path, save::writeSaveFile(stateFor(k)));
        }
        ::usleep(static_cast<useconds_t>(pause(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        const auto r = save::readSaveFile(readBytes(path));
        ASSERT_TRUE(r.ok()) << "round " << round << ": " << r.error->describe();
        ASSERT_GE(r.data.inv_arr.size(), 5);
        const int k = r.data.inv_arr[4];
        EXPECT_EQ(r.data, stateFor(k)) << "round " << round;
        seen.insert(k);
    }
    // The kills landed at many different points of the loop, not all before the first save.
    EXPECT_GT(seen.size(), 100u);
}

}  // namespace
