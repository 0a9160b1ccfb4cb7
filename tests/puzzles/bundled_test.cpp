// The puzzles of the bundled game as its authors placed them: one in each zoom view of the
// first part, of the kind the road names, each lock's clue somewhere else than its own hot
// spot, the skip button and the ad notice in place; and the saved game from which the
// resume script starts.
#include "puzzles/FindSame.h"
#include "puzzles/NumberLock.h"
#include "puzzles/count_puzzle.h"
#include "puzzles/puzzle_util.h"
#include "puzzles/rot_puzzle.h"
#include "scenes/Bg_Enter.h"
#include "scenes/Container_Zoom.h"
#include "scenes/Zoom_Touch.h"
#include "state/condition.h"
#include "state/savefile/nrbf_reader.h"
#include "state/savefile/save_file.h"
#include "state/scene_util.h"
#include "state/whole_number.h"
#include "tests/game/game_support.h"

namespace gametest {
namespace {

class Bundled : public GameTest {
protected:
    void SetUp() override { launch(); }
    template <class T>
    T* puzzleIn(int zoom) const {
        T* found = nullptr;
        engine->scene().forEach([&](eng::GameObject o) {
            if (!found && o.isChildOf(engine->scene().find("zoom_container/zoom" + std::to_string(zoom)))) found = o.get<T>();
        });
        return found;
    }
    // Every seen flag that something other than `except` sets: rooms, hot spots, inner views.
    std::set<int> cluesSetBy(eng::GameObject except) const {
        std::set<int> out;
        auto add = [&out](const std::string& list) {
            for (const std::string& piece : game::splitCommas(list))
                if (auto n = game::readWholeNumber(piece, game::kTypedNumber)) out.insert(*n);
        };
        engine->scene().forEach([&](eng::GameObject o) {
            if (o == except) return;
            if (const auto* z = o.get<Zoom_Touch>()) add(z->seen_true);
            if (const auto* b = o.get<Bg_Enter>()) add(b->seen_true);
            if (const auto* c = o.get<Container_Zoom>())
                for (const std::string* s : {&c->inner1, &c->inner2, &c->inner3, &c->inner4, &c->inner5})
                    if (auto items = game::splitCommas(*s); items.size() > 1)
                        for (size_t i = 1; i < items.size(); ++i) add(items[i]);
        });
        return out;
    }
    eng::GameObject triggerOf(int zoom) const {
        eng::GameObject found;
        engine->scene().forEach([&](eng::GameObject o) {
            if (const auto* z = o.get<Zoom_Touch>(); z && !found && o.name().size() > 4 &&
                                                     o.name().substr(4) == std::to_string(zoom))
                found = o;
        });
        return found;
    }
};

TEST_F(Bundled, EachViewOfTheFirstPartHoldsThePuzzleTheRoadNames) {
    ASSERT_NE(puzzleIn<rot_puzzle>(1), nullptr);
    EXPECT_EQ(puzzleIn<rot_puzzle>(1)->answer, "270,180,225,");
    struct Lock {
        int zoom;
        bool order, count;
        float rot;
    };
    for (const Lock& l : {Lock{3, false, false, 0}, Lock{4, false, false, 45}, Lock{6, true, false, 0},
                          Lock{9, false, true, 0}}) {
        SCOPED_TRACE(l.zoom);
        const NumberLock* lock = puzzleIn<NumberLock>(l.zoom);
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(lock->order_click, l.order);
        EXPECT_EQ(lock->click_count, l.count);
        EXPECT_EQ(lock->rot_angle, l.rot);
        EXPECT_TRUE(lock->Skip);
    }
    EXPECT_NE(puzzleIn<count_puzzle>(7), nullptr);
    EXPECT_NE(puzzleIn<FindSame>(8), nullptr);
}

TEST_F(Bundled, EveryPuzzleThatNeedsItsClueHasItSomewhereElse) {
    for (int zoom : {1, 3, 4, 6, 9}) {
        SCOPED_TRACE(zoom);
        const eng::GameObject trigger = triggerOf(zoom);
        ASSERT_TRUE(trigger);
        EXPECT_TRUE(cluesSetBy(trigger).count(zoom));
        EXPECT_FALSE(game::flagAt(Global::seen_arr, zoom));  // not seen before the game begins
    }
}

// Nothing silent: every puzzle of the bundled game whose answer counts only once its clue is
// seen has a clue notice, which its view shows when the answer holds but the clue is unseen.
TEST_F(Bundled, EveryPuzzleThatNeedsItsClueHasAClueNotice) {
    int gated = 0;
    engine->scene().forEach([&](eng::GameObject o) {
        for (const auto& c : *o.components())
            if (const auto* p = dynamic_cast<const PuzzleBase*>(c.get()); p && p->needs_clue()) {
                ++gated;
                EXPECT_FALSE(p->clue_notice.empty()) << o.path() << " " << c->type().name;
            }
    });
    EXPECT_GE(gated, 5);
}

TEST_F(Bundled, TheSkipButtonAndTheAdNoticeAreInPlace) {
    const eng::GameObject skip = at("zoom_container/skip");
    EXPECT_FALSE(skip.activeSelf());
    EXPECT_NE(skip.collider(), nullptr);
    EXPECT_EQ(at("zoom_container/skip/label").text()->text, "Skip");
    const eng::GameObject alert = at("inventory/ad_alert");
    EXPECT_TRUE(alert.activeSelf());
    EXPECT_EQ(alert.localPosition(), (eng::Vec3{0, 5, 0}));  // above the screen until it slides in
}

TEST(SavedGames, PuzzlesSolvedHoldsEveryPuzzleOfTheFirstPartSolvedWithItsClues) {
    std::string error;
    const auto bytes =
        save::readFile(save::saveFilePath(savedGame("puzzles_solved"), "Tarvo_Brennock_Escape_Game"), &error);
    ASSERT_TRUE(bytes) << error;
    const save::ReadResult r = save::readSaveFile(*bytes);
    ASSERT_TRUE(r.ok()) << r.error->describe();
    save::SaveData want = save::SaveData::initial();
    for (int n : {1, 3, 4, 5, 6, 7, 8, 9}) want.seen_arr[static_cast<size_t>(n)] = true;
    for (int n : {1, 3, 4, 6, 7, 8, 9}) want.code_arr[static_cast<size_t>(n)] = true;
    want.resume = true;
    EXPECT_EQ(r.data, want);
}

}  // namespace
}  // namespace gametest
