// Removing used inventory objects: at once, after the 0.5 s delay, gated by conditions;
// and condition_check over the hit flags.
#include "tests/state/state_support.h"

namespace {

using namespace statetest;

std::vector<int> inventory() { return {Global::inv_arr.begin(), Global::inv_arr.end()}; }

class ItemRemoval : public GameTest {};

TEST_F(ItemRemoval, FirstItemGoesAfterHalfASecond) {
    collect({5});
    global->iobj_remove_conditions("0", "5");
    runFor(0.45);
    EXPECT_EQ(inventory(), (std::vector<int>{0, 0, 0, 0, 5})) << "still there, and can still be dragged";
    EXPECT_EQ(played("iobj_remove_snd"), 0);
    runFor(0.1);
    EXPECT_EQ(inventory(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(slots(), (std::vector<std::string>{"slot0", "slot0", "slot0", "slot0"})) << "its slot closed";
    EXPECT_EQ(played("iobj_remove_snd"), 1);
    const save::SaveData file = saved();
    EXPECT_EQ(std::vector<int>(file.inv_arr.begin(), file.inv_arr.end()), inventory()) << "and the file is saved";
}

TEST_F(ItemRemoval, SecondItemGoesAtOnce) {
    collect({5, 8});
    global->iobj_remove_conditions("", "5,8");
    EXPECT_EQ(inventory(), (std::vector<int>{0, 0, 0, 0, 5}));
    EXPECT_EQ(Global::remove_iobj, 5);
    runFor(1.0 / 60);
    EXPECT_EQ(slots().back(), "slot5");
    runFor(0.5);
    EXPECT_EQ(inventory(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(played("iobj_remove_snd"), 2);
}

TEST_F(ItemRemoval, ConditionGatesTheRemoval) {
    struct Case {
        const char* cond;
        bool obj3, seen12;
        bool removed;
    };
    const Case cases[] = {
        {"obj3,seen12", true, false, false},
        {"obj3,seen12", false, true, false},
        {"obj3,seen12", true, true, true},
        {"lamp3", true, true, false},
        {"obj3,seen", true, true, false},
    };
    for (const auto& c : cases) {
        eng::resetAllStatics();
        while (boxes.childCount() > 4) engine.scene().destroyImmediate(boxes.child(boxes.childCount() - 1));
        collect({5});
        Global::obj_arr[3] = c.obj3;
        Global::seen_arr[12] = c.seen12;
        global->iobj_remove_conditions(c.cond, "5");
        runFor(0.6);
        EXPECT_EQ(Global::inv_arr.contains(5), !c.removed) << c.cond << " " << c.obj3 << c.seen12;
    }
}

TEST_F(ItemRemoval, MalformedStringsRemoveNothingAndSaySo) {
    collect({5, 8});
    struct Case {
        const char* cond;
        const char* list;
        const char* logged;
    };
    const Case cases[] = {
        {"0", "five", "not a list of item numbers"},
        {"0", "5,x", "not a list of item numbers"},
        {"obj", "5", "has no flag number"},
        {"obj200", "5", "outside 0 to 104"},
        {"3obj", "8", "has no flag number"},
    };
    for (const auto& c : cases) {
        engine.log().clear();
        global->iobj_remove_conditions(c.cond, c.list);
        runFor(0.6);
        EXPECT_EQ(inventory(), (std::vector<int>{0, 0, 0, 0, 5, 8})) << c.cond << " / " << c.list;
        EXPECT_TRUE(engine.log().contains(c.logged)) << c.cond << " / " << c.list;
    }
    EXPECT_FALSE(global->saveFileExists());
}

TEST_F(ItemRemoval, EmptyListRemovesNothing) {
    collect({0});
    for (const char* list : {"", "0"}) global->iobj_remove_conditions("", list);
    runFor(0.6);
    EXPECT_EQ(Global::inv_arr.size(), 5);
    EXPECT_EQ(engine.pendingCalls(), 0u);
}

TEST_F(ItemRemoval, FirstOfTwoEqualEntriesGoesWithItsSlot) {
    collect({4, 9, 4});
    auto first4 = boxes.child(4);
    global->iobj_remove_fun(4);
    runFor(1.0 / 60);
    EXPECT_EQ(inventory(), (std::vector<int>{0, 0, 0, 0, 9, 4}));
    EXPECT_FALSE(first4.valid());
    EXPECT_EQ(slots(), (std::vector<std::string>{"slot0", "slot0", "slot0", "slot0", "slot9", "slot4"}));
}

TEST_F(ItemRemoval, RemovingFromTheMiddleTakesThatSlot) {
    collect({7, 3});
    global->iobj_remove_fun(7);
    runFor(1.0 / 60);
    EXPECT_EQ(inventory(), (std::vector<int>{0, 0, 0, 0, 3}));
    EXPECT_EQ(slots(), (std::vector<std::string>{"slot0", "slot0", "slot0", "slot0", "slot3"}));
}

TEST_F(ItemRemoval, TwoRemovalsInOneFrameTakeTheirOwnSlots) {
    collect({7, 3, 6});
    global->iobj_remove_fun(7);
    global->iobj_remove_fun(6);  // the slot of 7 is still a child until the frame ends
    runFor(1.0 / 60);
    EXPECT_EQ(slots(), (std::vector<std::string>{"slot0", "slot0", "slot0", "slot0", "slot3"}));
}

TEST_F(ItemRemoval, MissingItemChangesNothingButTheLog) {
    collect({5});
    global->iobj_remove_fun(9);
    runFor(1.0 / 60);
    EXPECT_TRUE(engine.log().contains("inventry obj remove problem....9"));
    EXPECT_EQ(inventory(), (std::vector<int>{0, 0, 0, 0, 5}));
    EXPECT_EQ(boxes.childCount(), 5);
    EXPECT_EQ(played("iobj_remove_snd"), 0);
    EXPECT_FALSE(global->saveFileExists());
}

TEST_F(ItemRemoval, SecondRequestWithinTheDelayReplacesTheFirst) {
    collect({5, 6});
    global->iobj_remove_conditions("0", "5");
    runFor(0.2);
    global->iobj_remove_conditions("0", "6");
    runFor(0.6);
    // Both delayed removals act on 6: the first takes it, the second finds nothing.
    EXPECT_EQ(inventory(), (std::vector<int>{0, 0, 0, 0, 5}));
    EXPECT_TRUE(engine.log().contains("inventry obj remove problem....6"));
}

TEST_F(ItemRemoval, MutedEffectsStillRemove) {
    collect({5});
    Global::vfx_sound = false;
    global->iobj_remove_fun(5);
    EXPECT_EQ(played("iobj_remove_snd"), 0);
    EXPECT_EQ(Global::inv_arr.size(), 4);
}

// An inventory box that records what removal asks of it.
class RecordingBox : public eng::Component, public InventorySlots {
    ENG_COMPONENT(RecordingBox)
public:
    void i_remove(eng::GameObject slot) override {
        asked.push_back(slot.name());
        entriesAtCall = Global::inv_arr.size();
        engine().scene().destroy(slot);
    }
    std::vector<std::string> asked;
    int entriesAtCall = 0;
};

const eng::ComponentType& RecordingBox::Type() {
    static const eng::ComponentType t = eng::describe<RecordingBox>("RecordingBox").castsTo<InventorySlots>();
    return t;
}

TEST_F(ItemRemoval, InventoryBoxRemovesTheSlotBeforeTheEntryGoes) {
    auto* box = engine.scene().create("Box").add<RecordingBox>();
    global->box_add = eng::ComponentRef<::box_add>(box->gameObject());
    collect({7, 3});
    global->iobj_remove_fun(3);
    EXPECT_EQ(box->asked, std::vector<std::string>{"slot3"});
    EXPECT_EQ(box->entriesAtCall, 6);
    runFor(1.0 / 60);
    EXPECT_EQ(slots().size(), 5u);
}

TEST_F(GameTest, ConditionCheckNeedsEveryHitInTheRange) {
    struct Case {
        std::vector<int> hits;
        int from, count;
        bool result;
    };
    const Case cases[] = {
        {{10, 11, 12}, 10, 3, true},
        {{10, 12}, 10, 3, false},
        {{11, 12}, 10, 3, false},
        {{10, 11}, 10, 3, false},
        {{}, 10, 0, true},
        {{}, 10, -2, true},
        {{104}, 104, 1, true},
        {{103, 104}, 103, 3, false},  // no entry 105
        {{0}, -1, 2, false},
    };
    for (const auto& c : cases) {
        Global::hit_arr.assign(105, false);
        for (int h : c.hits) Global::hit_arr[static_cast<size_t>(h)] = true;
        EXPECT_EQ(global->condition_check(c.from, c.count), c.result) << c.from << "+" << c.count;
    }
    EXPECT_TRUE(engine.log().contains("hit_arr has no entry 105"));
}

}  // namespace
