// A small game scene for the state tests: Global on the root, the inventory column
// `Boxes` with one slot object per inv_arr entry, a sound table, on the headless backend
// with its own persistent data folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "state/Global.h"
#include "state/savefile/save_data.h"
#include "tests/save/save_support.h"

namespace statetest {

class GameTest : public ::testing::Test {
protected:
    explicit GameTest(eng::PlatformKind platform = eng::PlatformKind::Desktop);
    void SetUp() override;

    // Appends items to inv_arr and a slot object for each ("slot" + item, in order).
    void collect(std::initializer_list<int> items);
    // Names of the slot objects in the column, in order.
    std::vector<std::string> slots() const;
    // Runs frames of 1/60 s until `seconds` of game time have passed.
    void runFor(double seconds);
    // The state in the save file; fails the test when it does not read.
    save::SaveData saved() const;
    int played(const std::string& sound) const;

    savetest::TempDir data;
    eng::HeadlessBackend backend;
    eng::Engine engine;
    Global* global = nullptr;
    eng::GameObject boxes;
};

}  // namespace statetest
