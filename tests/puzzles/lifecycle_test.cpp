// The lifecycle that every puzzle shares, on a two-piece puzzle made for these tests: each
// click marks a piece, and the puzzle is solved when both are marked. Its rows of the class
// tables vary as the puzzle classes' rows do: the skip offered after 10 s with the ad notice
// and the portal ad through skip_adfun (most classes), the portal ad called directly and the
// Android interstitial (the swap puzzle's row), no skip at all with the plain hint line (the
// count puzzle's row).
#include "items/Property.h"
#include "platform/engine.h"
#include "puzzles/PuzzleBase.h"
#include "puzzles/puzzle_util.h"
#include "tests/puzzles/puzzle_support.h"

namespace puzzletest {
namespace {

using eng::PlatformKind;

struct MostClasses {
    static constexpr const char* name = "TwoMarks";
    static constexpr PuzzleRow row{};
};
struct SwapLike {
    static constexpr const char* name = "TwoMarksSwapLike";
    static constexpr PuzzleRow row{.skip_ad = PuzzleRow::SkipAd::Direct, .interstitial = true};
};
struct NoSkip {
    static constexpr const char* name = "TwoMarksNoSkip";
    static constexpr PuzzleRow row{.skip = PuzzleRow::Skip::Never, .plain_hint_log = true};
};

struct ViewTested {  // the move puzzle's row
    static constexpr const char* name = "TwoMarksViewTested";
    static constexpr PuzzleRow row{.check_op = "chk_fun", .skip_notice = false, .skip_needs_view = true,
                                   .test_overlay = false};
};

template <class R>
class TwoMarks : public PuzzleBase {
public:
    static constexpr const PuzzleRow& kRow = R::row;
    TwoMarks() : PuzzleBase(kRow) { total_objects = 2; }
    static const eng::ComponentType& Type() {
        static const eng::ComponentType t = describe_puzzle<TwoMarks>(R::name)
                                                .field("Skip", &PuzzleBase::Skip)
                                                .field("seen_val", &PuzzleBase::seen_val)
                                                .field("saw_another_hint", &PuzzleBase::saw_another_hint)
                                                .field("iobj_remove", &PuzzleBase::iobj_remove)
                                                .field("iobj_conditions", &PuzzleBase::iobj_conditions);
        return t;
    }
    const eng::ComponentType& type() const override { return Type(); }

    int resets = 0;

protected:
    void set_up() override {
        for (int i = 1; i <= total_objects; ++i) {
            eng::GameObject p = puzzle::piece(gameObject(), i);
            puzzle::ensure_collider(p);
            if (Property* prop = puzzle::ensure_property(p)) prop->val = i;
        }
    }
    bool answer_matches() override {
        for (int i = 1; i <= total_objects; ++i) {
            const Property* prop = puzzle::piece(gameObject(), i).template get<Property>();
            if (!prop || prop->pro != 1) return false;
        }
        return true;
    }
    void on_pick() override {
        current_target.template get<Property>()->pro = 1;
        move = false;
        invoke(kRow.check_op, 0.3f);
    }
    void reset_pieces() override {
        for (int i = 1; i <= total_objects; ++i)
            if (Property* prop = puzzle::piece(gameObject(), i).template get<Property>()) prop->pro = 0;
        move = true;
        ++resets;
    }
};

void registerTwoMarks(eng::ComponentRegistry& r) {
    r.add(TwoMarks<MostClasses>::Type());
    r.add(TwoMarks<SwapLike>::Type());
    r.add(TwoMarks<NoSkip>::Type());
    r.add(TwoMarks<ViewTested>::Type());
}

class Lifecycle : public PuzzleTest {
protected:
    // Zoom view 3 holds the puzzle "puzzle" with the pieces b1 and b2.
    // A fresh game each time unless `keepSave`.
    void start(const std::string& type = "TwoMarks", json fields = json::object(),
               PlatformKind platform = PlatformKind::Desktop, bool keepSave = false) {
        if (global && !keepSave) removeSaveFile();
        fields["type"] = type;
        PuzzleScene s;
        s.view3.push_back({{"name", "puzzle"},
                           {"components", json::array({fields})},
                           {"children", json::array({piece("b1", -100, 0), piece("b2", 100, 0, "pictures/tile_2.svg")})}});
        launchPuzzle(s, platform, registerTwoMarks);
    }
    PuzzleBase& puzzle() { return *component<PuzzleBase>(path3("puzzle")); }
    int pro(int i) { return component<Property>(path3("puzzle/b" + std::to_string(i)))->pro; }
    bool skipShown() { return active("zoom_container/skip"); }
    eng::Vec3 alertAt() { return at("inventory/ad_alert").localPosition(); }
    void solve() {
        click(path3("puzzle/b1"));
        wait(0.3);
        click(path3("puzzle/b2"));
        wait(0.3);
    }
};

TEST_F(Lifecycle, TheSkipButtonComesTenSecondsAfterTheViewOpensWithTheAdNotice) {
    start();
    openView();
    EXPECT_FALSE(skipShown());
    EXPECT_EQ(alertAt(), (eng::Vec3{0, 5, 0}));
    wait(9.9);
    EXPECT_FALSE(skipShown());
    wait(0.1);
    EXPECT_TRUE(skipShown());
    // The notice drops in from just above the screen, rests, and leaves 5 s after it began.
    EXPECT_GT(alertAt().y, 3.95f);  // set to 4.1 at once, a frame or two on its way down
    EXPECT_LE(alertAt().y, 4.1f);
    wait(1.0);
    EXPECT_NEAR(alertAt().y, 3.13f, 1e-3f);
    wait(3.9);
    EXPECT_NEAR(alertAt().y, 3.13f, 1e-3f);
    wait(1.1);
    EXPECT_NEAR(alertAt().y, 5.0f, 1e-3f);
    EXPECT_TRUE(active("inventory/ad_alert"));
    wait(3.9);
    EXPECT_TRUE(active("inventory/ad_alert"));
    wait(0.1);
    EXPECT_FALSE(active("inventory/ad_alert"));
}

TEST_F(Lifecycle, TheSkipNoticeSaysWhatTheSkipDoesOnEachPlatform) {
    // The web page's skip shows an ad; the desktop's skips at once with none.
    const struct {
        PlatformKind platform;
        bool adWords;
    } cases[] = {{PlatformKind::Web, true}, {PlatformKind::Desktop, false}};
    for (const auto& c : cases) {
        start("TwoMarks", json::object(), c.platform);
        openView();
        wait(10.1);
        ASSERT_TRUE(active("inventory/ad_alert"));
        EXPECT_EQ(active("inventory/ad_alert/label"), c.adWords) << static_cast<int>(c.platform);
        EXPECT_EQ(active("inventory/ad_alert/label_desktop"), !c.adWords) << static_cast<int>(c.platform);
    }
}

TEST_F(Lifecycle, TheAdNoticeSlidesInOncePerRunAndNeverOnThePhone) {
    start();
    openView();
    wait(10);
    ASSERT_TRUE(skipShown());
    wait(10);
    closeView();
    at("inventory/ad_alert").setActive(true);  // even when shown again, the notice stays put
    at("inventory/ad_alert").setLocalPosition({0, 5, 0});
    openView();
    wait(10);
    EXPECT_TRUE(skipShown());
    EXPECT_EQ(alertAt(), (eng::Vec3{0, 5, 0}));
    wait(10);
    EXPECT_TRUE(active("inventory/ad_alert"));

    start("TwoMarks", json::object(), PlatformKind::Android);
    openView();
    wait(10);
    EXPECT_TRUE(skipShown());
    wait(2);
    EXPECT_EQ(alertAt(), (eng::Vec3{0, 5, 0}));
}

TEST_F(Lifecycle, NoSkipButtonWhenTheViewClosedBeforeItsTime) {
    start();
    openView();
    wait(5);
    closeView();
    wait(6);
    EXPECT_FALSE(skipShown());
    // Nor over another view opened before the 10 s are up.
    start();
    openView();
    wait(5);
    closeView();
    openView(4);
    wait(6);
    EXPECT_FALSE(skipShown());
}

TEST_F(Lifecycle, WithoutTheClueThereIsNoSkipAndNoSuccess) {
    start("TwoMarks", {{"seen_val", 1}});
    openView();
    wait(10.5);
    EXPECT_FALSE(skipShown());
    solve();
    EXPECT_FALSE(Global::code_arr[3]);
    EXPECT_TRUE(Global::zoom);
    EXPECT_TRUE(active(path3("puzzle")));
    EXPECT_EQ(logCount("Please Watch Hint....3"), 1);
    EXPECT_TRUE(puzzle().move);  // input returns

    // Once the clue is seen, the next opening offers the skip and the same moves succeed.
    closeView();
    Global::seen_arr[3] = true;
    openView();
    wait(10);
    EXPECT_TRUE(skipShown());
    solve();
    EXPECT_TRUE(Global::code_arr[3]);
}

TEST_F(Lifecycle, ThePiecesTakeNoPressWhileTheSettingsMenuIsOpenOverTheView) {
    // The menu stays out over a view (its hints are for the view): a press meant for it
    // never moves a piece under its tray.
    start();
    openView();
    Global::menu_open = true;
    solve();
    EXPECT_FALSE(Global::code_arr[3]);
    EXPECT_EQ(pro(1), 0);
    Global::menu_open = false;
    solve();
    EXPECT_TRUE(Global::code_arr[3]);
}

TEST_F(Lifecycle, ASuccessSetsItsFlagsSavesThemAndOpensTheWay) {
    start("TwoMarks", {{"saw_another_hint", 7}, {"iobj_remove", "5"}});
    openView();
    click(path3("puzzle/b1"));
    wait(0.3);
    EXPECT_FALSE(Global::code_arr[3]);
    EXPECT_TRUE(puzzle().move);
    click(path3("puzzle/b2"));
    EXPECT_TRUE(Global::mouse_enabled);
    wait(0.3);  // the answer test
    EXPECT_TRUE(Global::code_arr[3]);
    EXPECT_TRUE(Global::seen_arr[7]);
    EXPECT_FALSE(Global::mouse_enabled);
    EXPECT_FALSE(puzzle().move);
    EXPECT_EQ(Global::remove_iobj, 5);  // the inventory removal has begun
    const auto file = saved();
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->code_arr[3]);
    EXPECT_TRUE(file->seen_arr[7]);  // saved with the rest, not left for the next save
    EXPECT_TRUE(active(path3("puzzle")));
    EXPECT_EQ(soundCount("Dooropen_snd"), 0);

    wait(0.3);  // open_fun
    EXPECT_EQ(soundCount("Dooropen_snd"), 1);
    EXPECT_FALSE(Global::zoom);
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_FALSE(active("zoom_container/zoom3"));
    EXPECT_TRUE(active("Bg1"));
    EXPECT_FALSE(at("Bg1/spot3").collider()->enabled);
    wait(1.0);  // the trigger's own delay
    EXPECT_TRUE(active("Bg1/spot3/object"));
    EXPECT_FALSE(active("Bg1/spot3/panel"));
}

TEST_F(Lifecycle, TheNextStartShowsThePuzzleSolved) {
    start();
    openView();
    solve();
    wait(0.3);
    start("TwoMarks", json::object(), PlatformKind::Desktop, true);
    EXPECT_TRUE(Global::code_arr[3]);
    EXPECT_TRUE(active("Bg1/spot3/object"));
    EXPECT_FALSE(at("Bg1/spot3").collider()->enabled);
    click("Bg1/spot3");
    EXPECT_FALSE(Global::zoom);
}

TEST_F(Lifecycle, SkipOnTheWebBuildCallsThePortalAdOnceAndSolvesATenthLater) {
    struct Case {
        const char* type;
        PlatformKind platform;
        int ads;  // portal ads the skip asks of the page
    };
    for (const Case& c : {Case{"TwoMarks", PlatformKind::Web, 1},  // through Global::skip_adfun
                          Case{"TwoMarks", PlatformKind::Android, 0},
                          Case{"TwoMarksSwapLike", PlatformKind::Web, 1},  // Global::gd_ads_calling itself
                          Case{"TwoMarksSwapLike", PlatformKind::Android, 0},
                          Case{"TwoMarksSwapLike", PlatformKind::Desktop, 0}}) {
        SCOPED_TRACE(std::string(c.type) + " on platform " + std::to_string(static_cast<int>(c.platform)));
        standInCalls().clear();
        start(c.type, json::object(), c.platform);
        openView();
        wait(10);
        ASSERT_TRUE(skipShown());
        const int adsBefore = portalAds();
        click("zoom_container/skip");
        EXPECT_EQ(portalAds() - adsBefore, c.ads);
        EXPECT_TRUE(puzzle().skip_val);
        EXPECT_FALSE(puzzle().move);
        EXPECT_FALSE(Global::code_arr[3]);
        wait(0.1);
        EXPECT_TRUE(Global::code_arr[3]);
        EXPECT_EQ(pro(1), 0);  // solved without a move
    }
}

TEST_F(Lifecycle, AnInnerViewKeepsThePiecesAndAClosedViewPutsThemBack) {
    start();
    openView();
    click(path3("puzzle/b1"));
    wait(0.3);
    ASSERT_EQ(pro(1), 1);
    openInnerOverView();
    EXPECT_FALSE(active(path3("puzzle")));
    EXPECT_FALSE(skipShown());
    closeInner();
    EXPECT_TRUE(active(path3("puzzle")));
    EXPECT_EQ(pro(1), 1);
    EXPECT_EQ(component<TwoMarks<MostClasses>>(path3("puzzle"))->resets, 0);

    closeView();
    EXPECT_EQ(pro(1), 0);
    EXPECT_EQ(component<TwoMarks<MostClasses>>(path3("puzzle"))->resets, 1);
    EXPECT_FALSE(puzzle().skip_val);
}

TEST_F(Lifecycle, TheAndroidInterstitialFollowsOnlyForTheClassesThatAskForIt) {
    struct Case {
        const char* type;
        PlatformKind platform;
        int interstitials;
    };
    for (const Case& c : {Case{"TwoMarksSwapLike", PlatformKind::Android, 1}, Case{"TwoMarks", PlatformKind::Android, 0},
                          Case{"TwoMarksSwapLike", PlatformKind::Web, 0}}) {
        SCOPED_TRACE(c.type);
        standInCalls().clear();
        start(c.type, json::object(), c.platform);
        openView();
        solve();
        EXPECT_EQ(calls("ita_mid_call"), 0);  // not before the way opens
        wait(0.3);
        EXPECT_EQ(calls("ita_mid_call"), c.interstitials);
    }
}

TEST_F(Lifecycle, TheTestOverlayShowsTheViewsSettings) {
    start("TwoMarks", {{"iobj_remove", "4,6"}, {"saw_another_hint", 9}});
    Global::seen_arr[3] = true;
    openView();
    EXPECT_TRUE(active("testing_mc"));
    EXPECT_TRUE(active("testing_mc/view"));
    EXPECT_EQ(at("testing_mc/zoom").text()->text, "Zoom-3");
    EXPECT_EQ(at("testing_mc/clue").text()->text, "Clue-True");
    EXPECT_EQ(at("testing_mc/i_remove").text()->text, "Remove-4,6");
    EXPECT_EQ(at("testing_mc/hint").text()->text, "Hint-9");

    start("TwoMarks", json::object(), PlatformKind::Android);
    openView();
    EXPECT_FALSE(active("testing_mc"));
}

TEST_F(Lifecycle, APuzzleWithoutASkipLeavesTheSkipButtonAloneAndWritesThePlainHintLine) {
    start("TwoMarksNoSkip", {{"seen_val", 1}});
    EXPECT_EQ(TwoMarks<NoSkip>::Type().op("skip_fun"), nullptr);
    EXPECT_EQ(TwoMarks<NoSkip>::Type().op("skip_visible"), nullptr);
    openView();
    at("zoom_container/skip").setActive(true);  // shown by someone else: not this puzzle's
    wait(10.5);
    EXPECT_TRUE(skipShown());
    click("zoom_container/skip");  // not taken as a skip
    wait(0.2);
    EXPECT_FALSE(puzzle().skip_val);
    solve();
    EXPECT_EQ(logCount("hint_false"), 1);
    EXPECT_EQ(logCount("Please Watch Hint"), 0);
    closeView();
    EXPECT_TRUE(skipShown());
}

TEST_F(Lifecycle, AClassThatTestsItsViewShowsTheSkipOnlyInThatViewAndItsOwnAnswerTestFollows) {
    start("TwoMarksViewTested");
    ASSERT_NE(TwoMarks<ViewTested>::Type().op("chk_fun"), nullptr);
    EXPECT_EQ(TwoMarks<ViewTested>::Type().op("check_fun"), nullptr);
    openView();
    EXPECT_FALSE(active("testing_mc"));  // no test overlay for this class
    wait(10);
    EXPECT_TRUE(skipShown());
    EXPECT_EQ(alertAt(), (eng::Vec3{0, 5, 0}));  // nor the ad notice
    click("zoom_container/skip");
    wait(0.1);
    EXPECT_TRUE(Global::code_arr[3]);

    start("TwoMarksViewTested");
    openView();
    wait(5);
    closeView();
    openView(4);
    wait(6);
    EXPECT_FALSE(skipShown());  // view 4 is open, but it is not this puzzle's
}

TEST_F(Lifecycle, ThePickTakesPiecesOnlyWhileThePuzzleAndAViewAreOpen) {
    start();
    openView();
    Global::mouse_enabled = false;  // the pick does not look at the global gate
    click(path3("puzzle/b1"));
    EXPECT_EQ(pro(1), 1);
    click(path3("puzzle/b2"));  // `move` is closed until the answer test
    EXPECT_EQ(pro(2), 0);
    wait(0.3);
    Global::zoom = false;
    click(path3("puzzle/b2"));
    EXPECT_EQ(pro(2), 0);
}

TEST_F(Lifecycle, TheShakeMovesTheWholePictureAndComesBackWithABuzz) {
    start();
    const eng::Vec3 home = at("").localPosition();
    global->shake_effect();
    frames(6);
    EXPECT_NE(engine->scene().root().localPosition(), home);
    wait(0.5);
    EXPECT_EQ(engine->scene().root().localPosition(), home);
    EXPECT_EQ(engine->vibrations(), 1);
    EXPECT_NE(Global::Type().op("shake_effect"), nullptr);
}

TEST_F(Lifecycle, AMissingEmpScriptOnThePhoneLeavesADebugLine) {
    start("TwoMarksSwapLike", json::object(), PlatformKind::Android);
    global->EMP_Script = {};
    openView();
    solve();
    wait(0.3);
    EXPECT_TRUE(Global::code_arr[3]);
    EXPECT_EQ(logCount("no EMP_Script"), 1);
}

}  // namespace
}  // namespace puzzletest
