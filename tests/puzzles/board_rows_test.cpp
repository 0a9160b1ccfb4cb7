// Each board puzzle's row of the lifecycle tables, played: whether opening its view shows the
// test overlay, whether the skip button brings the ad notice, that the skip asks the page for
// one portal ad on the web build and for none on the phone, and whether the phone asks for its interstitial once the way opens.
#include "platform/engine.h"
#include "tests/puzzles/board_support.h"

namespace boardtest {
namespace {

class BoardRows : public BoardTest {};

TEST_F(BoardRows, EachClassShowsAndCallsWhatItsRowSays) {
    struct Row {
        const char* type;
        bool overlay, notice;
        int interstitials;     // on the phone, after the way opens
    };
    const Row rows[] = {
        {"Swap_All_in_One", true, true, 1},
        {"backup_Swap_Puzzle1", true, true, 0},
        {"backup_empty1", true, true, 0},
        {"backup_swap_empty1", true, true, 0},
        {"Swap_Puzzle_No_crop", true, false, 0},
        {"Swap_Move", true, true, 0},
        {"Count_Equal_Swap", true, true, 0},
        {"move_puzzle1", false, false, 0},
        {"Cube_Escape_pz", true, true, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        for (eng::PlatformKind platform : {eng::PlatformKind::Web, eng::PlatformKind::Android}) {
            const bool web = platform == eng::PlatformKind::Web;
            puzzletest::standInCalls().clear();
            startBoard(sampleOf(r.type), platform);
            openView();
            if (web) {
                EXPECT_EQ(active("testing_mc"), r.overlay);
            }
            wait(10);
            ASSERT_TRUE(active("zoom_container/skip"));
            wait(0.5);
            if (web) {
                EXPECT_EQ(at("inventory/ad_alert").localPosition() != (eng::Vec3{0, 5, 0}), r.notice);
            }
            const int adsBefore = portalAds();
            click("zoom_container/skip");
            EXPECT_EQ(portalAds() - adsBefore, web ? 1 : 0);
            wait(0.1);
            EXPECT_TRUE(Global::code_arr[3]);
            wait(0.3);
            EXPECT_FALSE(Global::zoom);
            EXPECT_EQ(calls("ita_mid_call"), web ? 0 : r.interstitials);
        }
    }
}

}  // namespace
}  // namespace boardtest
