// A puzzle's success runs once, for each of the thirteen classes: two answer tests that fall
// due after one solve save once and open the way once; a skip button that the scene binds
// to "skip_fun" (as a scene author binds the number lock's) beside the puzzle's own pick of
// "skip" skips once; and a skip called while the puzzle's view is closed changes nothing.
// On the web build, where every save also asks the page to flush its files ("SyncFiles").
#include <algorithm>

#include "platform/engine.h"
#include "platform/ui_button.h"
#include "puzzles/PuzzleBase.h"
#include "tests/puzzles/board_support.h"

namespace boardtest {
namespace {

enum class Skip { None, NoAd, PortalAd };  // no skip; a skip without / with a portal ad

struct ClassRow {
    const char* type;
    const char* check_op;  // the answer test's name
    Skip skip;             // what a skip does on the web build
};

const ClassRow kClasses[] = {
    {"NumberLock", "check_fun", Skip::NoAd},
    {"FindSame", "check_fun", Skip::PortalAd},
    {"count_puzzle", "check_fun", Skip::None},
    {"rot_puzzle", "ok_fun", Skip::None},
    {"Swap_All_in_One", "check_fun", Skip::PortalAd},
    {"backup_Swap_Puzzle1", "check_fun", Skip::PortalAd},
    {"backup_empty1", "check_fun", Skip::PortalAd},
    {"backup_swap_empty1", "check_fun", Skip::PortalAd},
    {"Swap_Puzzle_No_crop", "check_fun", Skip::PortalAd},
    {"Swap_Move", "check_fun", Skip::PortalAd},
    {"move_puzzle1", "chk_fun", Skip::PortalAd},
    {"Cube_Escape_pz", "check_fun", Skip::PortalAd},
    {"Count_Equal_Swap", "check_fun", Skip::PortalAd},
};

// An operation by its name in the component's table, as a delayed call reaches it.
bool callByName(eng::Component& c, std::string_view op) {
    const eng::OpDesc* d = c.type().op(op);
    if (d) d->call(c);
    return d != nullptr;
}

class SuccessOnce : public BoardTest {
protected:
    // The class's sample in view 3, its clue seen; with `boundSkip` the skip button also
    // carries a button listener bound to the puzzle's "skip_fun".
    void start(const ClassRow& r, bool boundSkip) {
        if (global) removeSaveFile();
        std::string text = boardScene(sampleOf(r.type));
        if (boundSkip) {
            json scene = json::parse(text);
            for (json& o : scene["root"]["children"])
                if (o["name"] == "zoom_container")
                    for (json& c : o["children"])
                        if (c["name"] == "skip")
                            c["components"] = json::array({{{"type", "UiButton"},
                                                            {"target", "zoom_container/zoom3/puzzle"},
                                                            {"component", r.type},
                                                            {"operation", "skip_fun"}}});
            text = scene.dump();
        }
        launch(gametest::Launch().on(eng::PlatformKind::Web).scene(text).registering([](eng::ComponentRegistry& reg) {
            reg.add(puzzletest::EmpStandIn::Type());
        }));
        Global::current_bg = 1;
        at("Bg1").setActive(true);
        at("inventory").setActive(true);
        Global::seen_arr[3] = true;
        frames(1);
        markSaves();
    }
    PuzzleBase& puzzle() { return *component<PuzzleBase>(path3("puzzle")); }
    void markSaves() {
        mark();
        saveMark_ = syncs();
    }
    int savesSinceMark() const { return syncs() - saveMark_; }
    int syncs() const {
        const auto& calls = backend->pageCalls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [](const std::string& c) { return c.rfind("SyncFiles", 0) == 0; }));
    }

private:
    int saveMark_ = 0;
};

TEST_F(SuccessOnce, TwoAnswerTestsAfterOneSolveSaveOnceAndOpenTheWayOnce) {
    for (const ClassRow& r : kClasses) {
        SCOPED_TRACE(r.type);
        start(r, false);
        openView();
        // Solved as a skip leaves it (the dial's sample is solved by its start angle).
        puzzle().skip_val = true;
        markSaves();
        // Two answer tests falling due in one frame: a move's and a skip's.
        ASSERT_TRUE(callByName(puzzle(), r.check_op));
        ASSERT_TRUE(callByName(puzzle(), r.check_op));
        EXPECT_TRUE(Global::code_arr[3]);
        EXPECT_EQ(savesSinceMark(), 1);
        wait(0.5);
        EXPECT_EQ(soundsSinceMark("Dooropen_snd"), 1);
        EXPECT_FALSE(Global::zoom);
    }
}

TEST_F(SuccessOnce, ASkipButtonBoundToSkipFunBesideThePickSkipsOnce) {
    for (const ClassRow& r : kClasses) {
        if (r.skip == Skip::None) continue;
        SCOPED_TRACE(r.type);
        start(r, true);
        openView();
        wait(10.1);  // the skip offered (at once for the lock)
        ASSERT_TRUE(active("zoom_container/skip"));
        puzzletest::standInCalls().clear();
        const int adsBefore = portalAds();
        markSaves();
        click("zoom_container/skip");  // the pick takes the press, the listener the release
        wait(0.6);
        EXPECT_TRUE(Global::code_arr[3]);
        EXPECT_EQ(savesSinceMark(), 1);
        EXPECT_EQ(soundsSinceMark("Dooropen_snd"), 1);
        EXPECT_EQ(portalAds() - adsBefore, r.skip == Skip::PortalAd ? 1 : 0);
        EXPECT_TRUE(puzzletest::standInCalls().empty());
    }
}

TEST_F(SuccessOnce, ASkipWhileTheViewIsClosedChangesNothing) {
    for (const ClassRow& r : kClasses) {
        if (r.skip == Skip::None) continue;
        SCOPED_TRACE(r.type);
        start(r, true);
        openView();
        closeView();
        markSaves();
        // The bound listener fired with the puzzle asleep (the skip button shown for another view).
        ASSERT_TRUE(component<eng::UiButton>("zoom_container/skip")->fire());
        wait(0.5);
        EXPECT_FALSE(puzzle().skip_val);
        EXPECT_FALSE(Global::code_arr[3]);
        EXPECT_EQ(savesSinceMark(), 0);
        // Back in the view, the puzzle is as unsolved as before.
        openView();
        wait(0.5);
        EXPECT_FALSE(Global::code_arr[3]);
        EXPECT_TRUE(Global::zoom);
    }
}

}  // namespace
}  // namespace boardtest
