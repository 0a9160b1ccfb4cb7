// What the monkey test found, each held on its own.
#include "state/Global.h"
#include "tests/game/game_support.h"

namespace gametest {
namespace {

class MonkeyFindings : public GameTest {};

// The letter (12) is a container whose inner view shows the safe's clue (seen flag 4): the
// flag is in the save file as soon as the view is open, not only after the next button.
TEST_F(MonkeyFindings, AClueReadInAContainerIsSavedWhenItsViewOpens) {
    launch(Launch().from(savedGame("second_part")));
    resumeGame();
    Global::seen_arr[4] = false;  // the letter not read yet
    global->SaveGame();
    eng::GameObject letter;
    engine->scene().forEach([&](eng::GameObject o) {
        if (!letter && o.name() == "12" && o.collider() && o.activeInHierarchy()) letter = o;
    });
    ASSERT_TRUE(letter);
    press(letter.path());
    engine->input().releasePointer();
    frames(1);
    ASSERT_TRUE(Global::inner_open);
    EXPECT_TRUE(Global::seen_arr[4]);
    const auto file = saved();
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->seen_arr[4]);
}

}  // namespace
}  // namespace gametest
