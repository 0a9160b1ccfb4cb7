// The pair-matching puzzle on ten cards in zoom view 3, the pairs being b1/b6, b2/b7, ...:
// pairs stay face up, other cards turn back 1.1 s after they were compared, the fifth pair
// solves it, closing the view turns every card back; and its scene check.
#include "app/game_hooks.h"
#include "items/Property.h"
#include "platform/engine.h"
#include "platform/loader/scene_loader.h"
#include "platform/null_backend.h"
#include "puzzles/FindSame.h"
#include "tests/puzzles/puzzle_support.h"

namespace puzzletest {
namespace {

using eng::PlatformKind;

json cards(int count = 10, bool withFaces = true, int oddKeyCard = 0) {
    json out = json::array();
    for (int i = 1; i <= count; ++i) {
        json c = piece("b" + std::to_string(i), -300 + 150 * ((i - 1) % 5), (i <= 5 ? 90 : -90), "pictures/card_back.svg");
        c["scale"] = 0.8;
        const int key = i == oddKeyCard ? 99 : (i - 1) % 5 + 1;
        c["components"] = json::array({{{"type", "Property"}, {"pos", key}}});
        if (withFaces)
            c["children"] = json::array({{{"name", "ans"}, {"sprite", {{"picture", "pictures/card_face_1.svg"}, {"order", 33}}}}});
        out.push_back(c);
    }
    return out;
}

class Cards : public PuzzleTest {
protected:
    void start(PlatformKind platform = PlatformKind::Desktop) {
        if (global) removeSaveFile();
        PuzzleScene s;
        s.view3.push_back({{"name", "cards"}, {"components", json::array({{{"type", "FindSame"}}})}, {"children", cards()}});
        launchPuzzle(s, platform, nullptr);
    }
    FindSame& fs() { return *component<FindSame>(path3("cards")); }
    std::string card(int i) { return path3("cards/b" + std::to_string(i)); }
    bool faceUp(int i) { return at(card(i) + "/ans").localScale().x == 1; }
    bool faceDown(int i) { return at(card(i) + "/ans").localScale().x == 0; }
    int matched(int i) { return at(card(i)).get<Property>()->pro; }
    // Turns two cards and waits for the comparison.
    void turn(int a, int b) {
        click(card(a));
        click(card(b));
        wait(1.0);
    }
};

TEST_F(Cards, APairStaysFaceUpAndTwoOthersTurnBackAfterTheComparison) {
    start();
    openView();
    const eng::Vec3 home = at(card(1)).localScale();
    for (int i = 1; i <= 10; ++i) EXPECT_TRUE(faceDown(i)) << i;
    click(card(1));
    EXPECT_EQ(soundCount("clk_snd"), 1);
    wait(0.45);
    EXPECT_LT(at(card(1)).localScale().x, home.x * 0.2f);  // edge-on half way
    wait(0.6);
    EXPECT_TRUE(faceUp(1));
    EXPECT_EQ(at(card(1)).localScale(), home);

    click(card(2));  // the second card plays no sound
    EXPECT_EQ(soundCount("clk_snd"), 1);
    EXPECT_FALSE(fs().move);
    click(card(3));  // ignored while the two are compared
    wait(0.9);      // the comparison, 1 s after the second card
    EXPECT_TRUE(faceDown(3));
    // b1 and b2 are no pair: both turn back, and input returns 1.1 s after the comparison.
    wait(1.05);
    EXPECT_TRUE(faceDown(1));
    EXPECT_TRUE(faceDown(2));
    EXPECT_FALSE(fs().move);
    wait(0.1);
    EXPECT_TRUE(fs().move);
    EXPECT_EQ(matched(1), 0);

    turn(1, 6);
    EXPECT_EQ(matched(1), 1);
    EXPECT_EQ(matched(6), 1);
    EXPECT_TRUE(fs().move);
    wait(1.2);
    EXPECT_TRUE(faceUp(1));
    EXPECT_TRUE(faceUp(6));
    click(card(1));  // a matched card is not taken again
    EXPECT_EQ(fs().mclip1, eng::GameObject{});
    click(card(2));
    click(card(2));  // nor the turned card a second time
    EXPECT_EQ(fs().mclip2, eng::GameObject{});
    EXPECT_TRUE(fs().move);
}

TEST_F(Cards, TheFifthPairSolvesThePuzzleWithoutAFurtherClick) {
    start();
    openView();
    for (int k = 1; k <= 4; ++k) turn(k, k + 5);
    EXPECT_FALSE(Global::code_arr[3]);
    click(card(5));
    click(card(10));
    wait(0.95);
    EXPECT_FALSE(Global::code_arr[3]);
    wait(0.1);
    EXPECT_TRUE(Global::code_arr[3]);
    EXPECT_FALSE(fs().move);
    wait(0.3);
    EXPECT_FALSE(Global::zoom);
    EXPECT_EQ(soundCount("Dooropen_snd"), 1);
    EXPECT_EQ(calls("ita_mid_call"), 0);
}

TEST_F(Cards, ClosingTheViewTurnsEveryCardBackAndForgetsThePairsAnInnerViewKeepsThem) {
    start();
    openView();
    turn(2, 7);
    click(card(3));
    wait(1.1);
    openInnerOverView();
    closeInner();
    EXPECT_EQ(matched(2), 1);
    EXPECT_TRUE(faceUp(7));
    EXPECT_TRUE(faceUp(3));
    closeView();
    for (int i = 1; i <= 10; ++i) {
        EXPECT_TRUE(faceDown(i)) << i;
        EXPECT_EQ(matched(i), 0) << i;
        EXPECT_EQ(at(card(i)).get<Property>()->val, i);
    }
    EXPECT_EQ(fs().mclip1, eng::GameObject{});
    EXPECT_TRUE(fs().move);
}

TEST_F(Cards, TheSkipComesAfterTenSecondsAndCallsThePortalAdItselfOnTheWeb) {
    start(PlatformKind::Web);
    openView();
    wait(10);
    ASSERT_TRUE(active("zoom_container/skip"));
    const int adsBefore = portalAds();
    click("zoom_container/skip");
    EXPECT_EQ(portalAds() - adsBefore, 1);
    EXPECT_TRUE(standInCalls().empty());
    wait(0.1);
    EXPECT_TRUE(Global::code_arr[3]);
}

struct BadCards {
    const char* name;
    json cards;
    std::string problem;
};

class CardsCheck : public testing::TestWithParam<BadCards> {};

TEST_P(CardsCheck, IsReportedWithThePuzzlesPath) {
    PuzzleScene s;
    s.view3.push_back({{"name", "cards"}, {"components", json::array({{{"type", "FindSame"}}})}, {"children", GetParam().cards}});
    const auto result = loadPuzzleScene(s);
    ASSERT_FALSE(result.ok());
    const std::string text = result.report();
    EXPECT_NE(text.find("views/zoom3.json: zoom_container/zoom3/cards: FindSame: " + GetParam().problem), std::string::npos)
        << text;
}

INSTANTIATE_TEST_SUITE_P(FindSame, CardsCheck,
                         testing::Values(BadCards{"MissingCard", cards(9), "no card 'b10'"},
                                         BadCards{"NoFace", cards(10, false), "card 'b1' has no face picture 'ans'"},
                                         BadCards{"OddKey", cards(10, true, 4), "pair key 99 is on an odd number of cards (b4)"}),
                         [](const testing::TestParamInfo<BadCards>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace puzzletest
