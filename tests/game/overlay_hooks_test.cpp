// What the game tells the debug overlay: each collider's kind by the components on it (and a
// puzzle's pieces by the puzzle above them), and a flag panel whose click flips a saved flag
// and writes the save file as play does.
#include <gtest/gtest.h>

#include "app/game_hooks.h"
#include "tests/game/game_support.h"

namespace overlay_hooks_test {

using eng::ColliderKind;
using gametest::GameTest;

class OverlayHooks : public GameTest {};

TEST_F(OverlayHooks, ClassifiesTheBundledGamesColliders) {
    launch();
    const std::pair<const char*, ColliderKind> cases[] = {
        {"Bg4/hch5", ColliderKind::Link},                                  // Bgmove
        {"Bg2/drwr3", ColliderKind::HotSpot},                              // Zoom_Touch
        {"Bg1/obj1", ColliderKind::Collectable},                           // Object_Collect
        {"Bg2/door31", ColliderKind::Door},                                // Door_script
        {"Bg1/screw_board", ColliderKind::Target},                         // HitScript
        {"zoom_container/zoom3/lock/w1", ColliderKind::PuzzlePiece},       // under a NumberLock
        {"zoom_container/zoom1/clockdial/turn", ColliderKind::Button},     // a puzzle's own UiButton
        {"Menu/setting_btn", ColliderKind::Button},                        // Menu_Script
        {"Bg2/bookcase", ColliderKind::Other},                             // Press_Look alone
    };
    for (const auto& [path, kind] : cases)
        EXPECT_EQ(eng::colliderKindName(gameColliderKind(at(path))), eng::colliderKindName(kind)) << path;
}

TEST_F(OverlayHooks, AFlagClickFlipsTheFlagAndSavesIt) {
    launch();
    newGame();
    const std::vector<eng::FlagRow> rows = gameFlagRows(*engine);
    ASSERT_FALSE(rows.empty());
    size_t code = rows.size();
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].name == "code_arr") code = r;
    ASSERT_LT(code, rows.size());
    ASSERT_GT(rows[code].flags.size(), 3u);
    EXPECT_EQ(rows.back().name, "inv_arr");
    EXPECT_TRUE(rows.back().flags.empty());
    const bool before = Global::code_arr[3];
    removeSaveFile();
    EXPECT_EQ(toggleGameFlag(*engine, code, 3), "");
    EXPECT_NE(Global::code_arr[3], before);
    EXPECT_EQ(gameFlagRows(*engine)[code].flags[3], !before);
    const auto file = saved();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->code_arr[3], !before);
    EXPECT_EQ(toggleGameFlag(*engine, code, 3), "");
    EXPECT_EQ(Global::code_arr[3], before);
    // Out of range: a reason, nothing changed.
    EXPECT_NE(toggleGameFlag(*engine, code, rows[code].flags.size()), "");
    EXPECT_NE(toggleGameFlag(*engine, rows.size() - 1, 0), "");  // the inventory line holds no flags
    EXPECT_EQ(Global::code_arr[3], before);
}

}  // namespace overlay_hooks_test
