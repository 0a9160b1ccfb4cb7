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
        // The child tells the parent once its first save is on disk, so that every round's
        // kill falls among that child's saves, however slowly a loaded machine starts it.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            const int first = (round + 1) * 100000;
            save::replaceFile(path, save::writeSaveFile(stateFor(first)));
            const char byte = 1;
            if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
            for (int k = first + 1;; ++k) save::replaceFile(path, save::writeSaveFile(stateFor(k)));
        }
        ::close(ready[1]);
        char byte = 0;
        const bool started = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(pause(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        const auto r = save::readSaveFile(readBytes(path));
        ASSERT_TRUE(r.ok()) << "round " << round << ": " << r.error->describe();
        ASSERT_GE(r.data.inv_arr.size(), 5);
        ASSERT_TRUE(started) << "round " << round << ": the saving process did not start";
        const int k = r.data.inv_arr[4];
        EXPECT_EQ(r.data, stateFor(k)) << "round " << round;
        EXPECT_GE(k, (round + 1) * 100000) << "round " << round << ": the file is older than this round's saves";
        seen.insert(k);
    }
    // Every round left a save of its own, at whatever point of the loop the kill landed.
    EXPECT_EQ(seen.size(), 200u);
}

}  // namespace
