// The number lock in its four kinds on small locks in zoom view 3: picture wheels, rotating
// dials, order buttons and counted buttons; its skip shown at once and bound to its own
// pick; the reset when the view closes; and its scene check.
#include "app/game_hooks.h"
#include "items/Property.h"
#include "platform/engine.h"
#include "platform/null_backend.h"
#include "platform/loader/scene_loader.h"
#include "puzzles/NumberLock.h"
#include "tests/puzzles/puzzle_support.h"

namespace puzzletest {
namespace {

using eng::PlatformKind;

// A wheel of picture children digit_0 .. digit_{n-1}, the first one shown.
json wheel(const std::string& name, float x, int pictures = 3) {
    json w = piece(name, x, 0, "pictures/lock_wheel.svg");
    w["children"] = json::array();
    for (int i = 0; i < pictures; ++i)
        w["children"].push_back({{"name", "d" + std::to_string(i)},
                                 {"active", i == 0},
                                 {"sprite", {{"picture", "pictures/digit_" + std::to_string(i % 3) + ".svg"}, {"order", 33}}}});
    return w;
}

json orderButton(const std::string& name, float x) {
    json b = piece(name, x, 0, "pictures/ring_button.svg");
    b["children"] = json::array({{{"name", "top"}, {"sprite", {{"picture", "pictures/ring_button.svg"}, {"order", 33}}}},
                                 {{"name", "bot"}, {"active", false},
                                  {"sprite", {{"picture", "pictures/dial_enter_button.svg"}, {"order", 33}}}}});
    return b;
}

json lock(json fields, json children) {
    fields["type"] = "NumberLock";
    return {{"name", "lock"}, {"components", json::array({fields})}, {"children", children}};
}

class Lock : public PuzzleTest {
protected:
    void start(json lockObject, PlatformKind platform = PlatformKind::Desktop, bool clueSeen = true) {
        if (global) removeSaveFile();
        PuzzleScene s;
        s.view3.push_back(std::move(lockObject));
        launchPuzzle(s, platform, nullptr);
        Global::seen_arr[3] = clueSeen;
    }
    NumberLock& lk() { return *component<NumberLock>(path3("lock")); }
    // The scene's view 3 opened as view 101: a puzzle reads the number of the view it was opened in.
    void openAsView101() {
        openView();
        at("zoom_container/zoom3").setActive(false);
        Global::current_zoom = 101;
        at("zoom_container/zoom3").setActive(true);
    }
    std::string at3(const std::string& rel) { return path3("lock/" + rel); }
    // A wheel is a generic button: one release, then its 0.2 s gate.
    void press(const std::string& rel) {
        click(at3(rel));
        wait(0.25);
    }
    int shownPicture(const std::string& w) {
        int shown = -1, count = 0;
        const eng::GameObject o = at(at3(w));
        for (int i = 0; i < o.childCount(); ++i)
            if (o.child(i).activeSelf()) {
                shown = i;
                ++count;
            }
        return count == 1 ? shown : -100 - count;
    }
};

// A picture wheel's value changes at the click, as before; only its drawing rolls: the new
// picture rises in from below while the old one rises out, and after the roll the old one
// is hidden again in its own place.
TEST_F(Lock, APictureWheelRollsToItsNewValueWhichCountsAtOnce) {
    start(lock({{"answer", "2,0,"}}, {wheel("w1", -150, 3), wheel("w2", 150, 3)}));
    openView();
    const eng::Vec3 home = at(at3("w1/d0")).localPosition(), size = at(at3("w1/d0")).localScale();
    click(at3("w1"));  // the release frame and one more
    EXPECT_EQ(lk().val_arr[0], 1) << "the value changes at once";
    struct Moment {
        double after;      // seconds waited since the check above
        bool bothShown;    // old and new picture drawn together
    };
    for (const Moment m : {Moment{0.0, true}, Moment{0.05, true}, Moment{0.2, false}}) {
        SCOPED_TRACE(m.after);
        wait(m.after);
        const eng::GameObject was = at(at3("w1/d0")), now = at(at3("w1/d1"));
        EXPECT_TRUE(now.activeSelf());
        EXPECT_EQ(was.activeSelf(), m.bothShown);
        if (m.bothShown) {
            EXPECT_LT(now.localPosition().y, home.y) << "the new picture comes up from below";
            EXPECT_GT(was.localPosition().y, home.y) << "the old one rises out";
            EXPECT_LT(now.localScale().y, size.y);
        } else {
            EXPECT_EQ(now.localPosition(), home);
            EXPECT_EQ(now.localScale(), size);
            EXPECT_EQ(was.localPosition(), home);
            EXPECT_EQ(was.localScale(), size);
        }
    }
}

TEST_F(Lock, PictureWheelsStepThroughTheirPicturesAndOpenOnTheRightCode) {
    start(lock({{"answer", "2,0,1,"}}, {wheel("w1", -150, 3), wheel("w2", 0, 3), wheel("w3", 150, 3)}));
    openView();
    for (int want : {1, 2, 0, 1}) {
        press("w1");
        EXPECT_EQ(shownPicture("w1"), want);
        EXPECT_EQ(lk().val_arr[0], want);
    }
    EXPECT_EQ(soundCount("Clk_snd"), 4);
    press("w3");  // "1,0,1,"
    EXPECT_FALSE(Global::code_arr[3]);
    // The click that makes the state match opens the lock 0.2 s later.
    click(at3("w1"));  // "2,0,1,"
    wait(0.1);
    EXPECT_FALSE(Global::code_arr[3]);
    wait(0.1);
    EXPECT_TRUE(Global::code_arr[3]);
    press("w2");  // solved: taken by nothing
    EXPECT_EQ(lk().val_arr[1], 0);
    wait(0.05);
    EXPECT_FALSE(Global::zoom);
    EXPECT_EQ(soundCount("Dooropen_snd"), 1);
}

TEST_F(Lock, TheRightCodeBeforeTheClueIsSeenOpensNothing) {
    start(lock({{"answer", "1,"}}, {wheel("w1", 0, 3)}), PlatformKind::Desktop, false);
    openView();
    press("w1");
    EXPECT_FALSE(Global::code_arr[3]);
    EXPECT_EQ(logCount("Please Watch Hint....3"), 1);
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_TRUE(Global::zoom);
}

// Nothing silent, and nothing changed: the right code before the clue is seen shows the
// lock's clue notice for a while (none without one), the lock stays shut and open for
// presses; a wrong beginning of an order lock shakes the lock and leaves it where it stood;
// the right code with the clue has its moment in the close-up (a glow and the chime) before
// the view reacts 0.3 s after the success, as before.
TEST_F(Lock, WhatTheLockShowsBesidesItsState) {
    struct Case {
        const char* what;
        const char* notice;  // the lock's clue_notice (a key of the bundled game's); nullptr for none
        bool clueSeen;
        bool captionShown, solved;
    };
    const Case cases[] = {
        {"a notice, the clue unseen", "zoom3.lock.clue_notice", false, true, false},
        {"no notice, the clue unseen", nullptr, false, false, false},
        {"a notice, the clue seen", "zoom3.lock.clue_notice", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json fields = {{"answer", "1,"}};
        if (c.notice) fields["clue_notice"] = c.notice;
        start(lock(fields, {wheel("w1", 0, 3)}), PlatformKind::Desktop, c.clueSeen);
        openView();
        click(at3("w1"));
        wait(0.25);  // the answer test at 0.2 s
        EXPECT_EQ(Global::code_arr[3], c.solved);
        EXPECT_EQ(active("inventory/caption"), c.captionShown);
        if (c.captionShown) EXPECT_EQ(at("inventory/caption/label").text()->text, engine->texts().resolve(c.notice));
        EXPECT_EQ(active("zoom_container/solved_glow"), c.solved) << "the moment, before the view reacts";
        EXPECT_EQ(soundCount("Solved_snd"), c.solved ? 1 : 0);
        EXPECT_EQ(Global::zoom, true);
        if (!c.solved) EXPECT_TRUE(Global::mouse_enabled);
        wait(0.3);
        EXPECT_EQ(Global::zoom, !c.solved) << "the view reacts 0.3 s after the success, as before";
        EXPECT_FALSE(active("zoom_container/solved_glow"));
        wait(Global::kCaptionTime);
        EXPECT_FALSE(active("inventory/caption"));
    }
}

TEST_F(Lock, AWrongBeginningShakesTheOrderLockInPlace) {
    start(lock({{"answer", "2,5,"}, {"order_click", true}}, {orderButton("b2", -150), orderButton("b5", 150)}));
    openView();
    const eng::Vec3 home = at(path3("lock")).localPosition();
    click(at3("b5"));
    bool moved = false;
    for (int f = 0; f < 12; ++f) {
        frames(1);
        moved = moved || !(at(path3("lock")).localPosition() == home);
    }
    EXPECT_TRUE(moved) << "the lock shook";
    EXPECT_TRUE(lk().val_get_arr.empty());
    wait(0.4);
    EXPECT_EQ(at(path3("lock")).localPosition(), home);
    EXPECT_TRUE(Global::mouse_enabled);
}

TEST_F(Lock, RotatingDialsTurnByTheirAngleAndWrapWhereTheyAreTold) {
    json wrapped = piece("d2", 100, 0, "pictures/dial_ring.svg");
    wrapped["scale"] = 0.3;
    wrapped["components"] = json::array({{{"type", "Property"}, {"pos", 180}}});
    json plain = piece("d1", -100, 0, "pictures/dial_ring.svg");
    plain["scale"] = 0.3;
    start(lock({{"answer", "180,90,"}, {"rot_angle", 90}}, {plain, wrapped}));
    openView();
    for (int want : {90, 180, 270, 0, 90}) {
        press("d1");
        EXPECT_EQ(lk().val_arr[0], want);
        EXPECT_NEAR(at(at3("d1")).localRotation(), static_cast<float>(want), 1e-3f);
    }
    for (int want : {90, 0, 90}) {
        press("d2");
        EXPECT_EQ(lk().val_arr[1], want);
    }
    EXPECT_FALSE(Global::code_arr[3]);
    press("d1");  // 180, 90
    EXPECT_TRUE(Global::code_arr[3]);
}

TEST_F(Lock, OrderButtonsKeepARightBeginningAndStartOverOnAWrongPress) {
    start(lock({{"answer", "2,5,1,"}, {"order_click", true}}, {orderButton("b1", -150), orderButton("b2", 0), orderButton("b5", 150)}));
    openView();
    press("b2");
    press("b5");
    EXPECT_EQ(lk().val_get_arr, (std::vector<std::string>{"2", "5"}));
    EXPECT_FALSE(active(at3("b2/top")));
    EXPECT_TRUE(active(at3("b2/bot")));
    EXPECT_TRUE(Global::mouse_enabled);
    press("b5");  // "2,5,5," is not how the answer begins
    EXPECT_TRUE(lk().val_get_arr.empty());
    for (const char* b : {"b1", "b2", "b5"}) {
        EXPECT_TRUE(active(at3(std::string(b) + "/top"))) << b;
        EXPECT_FALSE(active(at3(std::string(b) + "/bot"))) << b;
    }
    press("b2");
    press("b1");  // "2,1,"
    EXPECT_TRUE(lk().val_get_arr.empty());
    EXPECT_TRUE(active(at3("b2/top")));
    press("b2");
    press("b5");
    press("b1");
    EXPECT_TRUE(Global::code_arr[3]);
}

TEST_F(Lock, OrderButtonsWithoutTheClueStartTheSequenceOver) {
    start(lock({{"answer", "2,5,"}, {"order_click", true}}, {orderButton("b2", 0), orderButton("b5", 150)}), PlatformKind::Desktop, false);
    openView();
    press("b2");
    press("b5");
    EXPECT_FALSE(Global::code_arr[3]);
    EXPECT_TRUE(lk().val_get_arr.empty());
    EXPECT_EQ(logCount("Please Watch Hint....3"), 1);
}

TEST_F(Lock, CountedButtonsCountTheirPresses) {
    start(lock({{"answer", "0,3,1,"}, {"click_count", true}},
               {orderButton("c1", -150), orderButton("c2", 0), orderButton("c3", 150)}));
    openView();
    press("c2");
    press("c2");
    press("c2");
    EXPECT_EQ(lk().val_arr[1], 3);
    EXPECT_FALSE(Global::code_arr[3]);
    press("c3");
    EXPECT_TRUE(Global::code_arr[3]);

    // With a background first, button n counts at n.
    start(lock({{"answer", "2,"}, {"click_count", true}, {"background_available", true}},
               {{{"name", "plate"}, {"sprite", {{"picture", "pictures/tile_3.svg"}, {"order", 31}}}}, orderButton("c1", 0)}));
    openView();
    press("c1");
    EXPECT_EQ(lk().val_arr[1], 1);
    press("c1");
    EXPECT_TRUE(Global::code_arr[3]);
}

TEST_F(Lock, ClicksOnASolvedLockDoNothing) {
    start(lock({{"answer", "1,"}}, {wheel("w1", 0, 3)}));
    openView();
    Global::code_arr[3] = true;
    press("w1");
    EXPECT_EQ(lk().val_arr[0], 0);
    EXPECT_EQ(soundCount("Clk_snd"), 0);
}

TEST_F(Lock, TheClickPulseShrinksTheWheelAndBringsItBack) {
    start(lock({{"answer", "1,"}, {"click_eff", true}}, {wheel("w1", 0, 3)}));
    openView();
    const eng::Vec3 home = at(at3("w1")).localScale();
    click(at3("w1"));
    EXPECT_LT(at(at3("w1")).localScale().x, home.x);
    wait(0.25);
    EXPECT_EQ(at(at3("w1")).localScale(), home);
}

TEST_F(Lock, TheSkipIsShownAtOnceWithTheClueAndSolvesAFifthLaterWithoutAnAd) {
    start(lock({{"answer", "1,2,"}, {"Skip", true}}, {wheel("w1", -100), wheel("w2", 100)}), PlatformKind::Web);
    openView();
    EXPECT_TRUE(active("zoom_container/skip"));
    wait(0.1);
    EXPECT_LT(at("inventory/ad_alert").localPosition().y, 4.1f);  // the ad notice with it
    click("zoom_container/skip");
    EXPECT_TRUE(lk().skip_val);
    EXPECT_FALSE(Global::mouse_enabled);
    wait(0.1);
    EXPECT_FALSE(Global::code_arr[3]);
    wait(0.1);
    EXPECT_TRUE(Global::code_arr[3]);
    EXPECT_EQ(portalAds(), 0);  // no portal ad for the lock
    EXPECT_TRUE(standInCalls().empty());

    // No skip without the clue, nor when the scene does not offer it.
    start(lock({{"answer", "1,2,"}, {"Skip", true}}, {wheel("w1", -100), wheel("w2", 100)}), PlatformKind::Web, false);
    openView();
    EXPECT_FALSE(active("zoom_container/skip"));
    start(lock({{"answer", "1,2,"}}, {wheel("w1", -100), wheel("w2", 100)}));
    openView();
    EXPECT_FALSE(active("zoom_container/skip"));
}

TEST_F(Lock, ASolvedLockAsksForTheInterstitialOnThePhone) {
    start(lock({{"answer", "1,"}}, {wheel("w1", 0, 3)}), PlatformKind::Android);
    openView();
    press("w1");
    wait(0.3);
    EXPECT_EQ(calls("ita_mid_call"), 1);
}

TEST_F(Lock, ClosingTheViewPutsEveryKindBackAndAnInnerViewKeepsIt) {
    json dial = piece("d1", 150, 0, "pictures/dial_ring.svg");
    dial["scale"] = 0.3;
    start(lock({{"answer", "2,2,"}}, {wheel("w1", -150, 3), wheel("w2", 0, 3)}));
    openView();
    press("w1");
    press("w2");
    openInnerOverView();
    closeInner();
    EXPECT_EQ(shownPicture("w1"), 1);
    EXPECT_EQ(lk().val_arr[0], 1);
    closeView();
    EXPECT_EQ(shownPicture("w1"), 0);
    EXPECT_EQ(shownPicture("w2"), 0);
    EXPECT_EQ(lk().val_arr[0], 0);

    start(lock({{"answer", "90,"}, {"rot_angle", 45}}, {dial}));
    openView();
    press("d1");
    ASSERT_EQ(at(at3("d1")).localRotation(), 45.0f);
    closeView();
    EXPECT_EQ(at(at3("d1")).localRotation(), 0.0f);
    EXPECT_EQ(lk().val_arr[0], 0);

    start(lock({{"answer", "1,2,"}, {"order_click", true}}, {orderButton("b1", 0), orderButton("b2", 150)}));
    openView();
    press("b1");
    closeView();
    EXPECT_TRUE(lk().val_get_arr.empty());
    EXPECT_TRUE(at(at3("b1/top")).activeSelf());
    EXPECT_FALSE(at(at3("b1/bot")).activeSelf());
}

TEST_F(Lock, ALockInView101OpensOnTheSevenSums) {
    start(lock({{"answer", "1,1,1,1,1,1,1,1,1,1,1,1,"}, {"background_available", true}},
               {{{"name", "plate"}}, wheel("w1", 0), wheel("w2", 0), wheel("w3", 0), wheel("w4", 0), wheel("w5", 0),
                wheel("w6", 0), wheel("w7", 0), wheel("w8", 0), wheel("w9", 0), wheel("w10", 0), wheel("w11", 0),
                wheel("w12", 0)}));
    openAsView101();
    Global::seen_arr[101] = true;
    const int d[13] = {0, 1, 2, 3, 2, 3, 2, 4, 2, 2, 5, 2, 2};  // D1..D12
    for (int k = 1; k <= 12; ++k) lk().val_arr[static_cast<size_t>(k)] = d[k];
    lk().check_fun();
    EXPECT_TRUE(Global::code_arr[101]);
    EXPECT_TRUE(lk().skip_val);

    start(lock({{"answer", "2,"}}, {wheel("w1", 0)}));
    openAsView101();
    Global::seen_arr[101] = true;
    lk().check_fun();  // all zeros meet no sum
    EXPECT_FALSE(Global::code_arr[101]);
}

// ---- The scene check ----

struct BadLock {
    const char* name;
    json lock;
    std::string problem;  // part of the one problem reported
};

class LockCheck : public testing::TestWithParam<BadLock> {};

TEST_P(LockCheck, IsReportedWithTheLocksPath) {
    PuzzleScene s;
    s.view3.push_back(GetParam().lock);
    const auto result = loadPuzzleScene(s);
    ASSERT_EQ(result.problems.size(), 1u) << result.report();
    const std::string text = result.problems[0].text();
    EXPECT_NE(text.find("views/zoom3.json: zoom_container/zoom3/lock: NumberLock"), std::string::npos) << text;
    EXPECT_NE(text.find(GetParam().problem), std::string::npos) << text;
}

json dialWith(int pos) {
    json d = piece("d1", 0, 0, "pictures/dial_ring.svg");
    d["components"] = json::array({{{"type", "Property"}, {"pos", pos}}});
    return d;
}

INSTANTIATE_TEST_SUITE_P(
    NumberLock, LockCheck,
    testing::Values(
        BadLock{"EmptyAnswer", lock(json::object(), {wheel("w1", 0)}), "NumberLock.answer: empty"},
        BadLock{"NoFinalComma", lock({{"answer", "1,2"}}, {wheel("w1", 0), wheel("w2", 0)}), "followed by \",\""},
        BadLock{"EmptyValue", lock({{"answer", "1,,"}}, {wheel("w1", 0), wheel("w2", 0)}), "an empty value"},
        BadLock{"TooFewValues", lock({{"answer", "1,"}}, {wheel("w1", 0), wheel("w2", 0)}), "1 values for 2 wheels"},
        BadLock{"NotANumber", lock({{"answer", "x,"}}, {wheel("w1", 0)}), "'x' is not a whole number"},
        BadLock{"Blank", lock({{"answer", " 1,"}}, {wheel("w1", 0)}), "' 1' is not a whole number"},
        BadLock{"PastTheLastPicture", lock({{"answer", "3,"}}, {wheel("w1", 0, 3)}), "which has 3 pictures"},
        BadLock{"WheelWithoutPictures", lock({{"answer", "0,"}}, {piece("w1", 0, 0)}), "wheel 'w1' has no pictures"},
        BadLock{"NoWheels", lock({{"answer", "1,"}}, json::array()), "no wheels under the lock"},
        BadLock{"OnlyABackground", lock({{"answer", "1,"}, {"background_available", true}}, {piece("bg", 0, 0)}),
                "no wheels"},
        BadLock{"UnreachableAngle", lock({{"answer", "45,"}, {"rot_angle", 90}}, {piece("d1", 0, 0)}),
                "never stands at 45 (it shows 0, 90, 180, 270)"},
        BadLock{"AngleAboveTheWrap", lock({{"answer", "180,"}, {"rot_angle", 90}}, {dialWith(180)}),
                "never stands at 180 (it shows 0, 90)"},
        BadLock{"FullTurn", lock({{"answer", "0,"}, {"rot_angle", 720}}, {piece("d1", 0, 0)}), "rot_angle"},
        BadLock{"NoSuchButton", lock({{"answer", "2,7,"}, {"order_click", true}}, {orderButton("b2", 0)}),
                "'7' is no button's value (the buttons give 2)"},
        BadLock{"ButtonWithoutValue", lock({{"answer", "2,"}, {"order_click", true}}, {orderButton("b2", 0), orderButton("x", 0)}),
                "button 'x' has no value"},
        BadLock{"CountedButtonWithoutNumber", lock({{"answer", "1,"}, {"click_count", true}}, {orderButton("cA", 0)}),
                "button 'cA' has no number"},
        BadLock{"HintOutOfRange", lock({{"answer", "1,"}, {"saw_another_hint", 105}}, {wheel("w1", 0)}),
                "NumberLock.saw_another_hint: not a seen flag number"},
        BadLock{"RemovalNotNumbers", lock({{"answer", "1,"}, {"iobj_remove", "key"}}, {wheel("w1", 0)}),
                "NumberLock.iobj_remove"}),
    [](const testing::TestParamInfo<BadLock>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace puzzletest
