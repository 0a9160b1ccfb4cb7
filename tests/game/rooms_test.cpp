// Room views and the objects that change the room: the arrows aimed by each room, one room
// change at a time, the menu blocking them, direct links, and the seen flags of a room.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "scenes/Bg_Enter.h"
#include "scenes/Bgmove.h"
#include "state/scene_util.h"
#include "tests/game/game_support.h"

namespace gametest {
namespace {

class Rooms : public GameTest {
protected:
    void SetUp() override {
        launch();
        newGame();
    }
    const Bg_Enter& room(int n) { return *component<Bg_Enter>("Bg" + std::to_string(n)); }
};

// Every room of the bundled game aims the two arrows by its own settings, and its arrows
// lead to rooms that exist.
TEST_F(Rooms, EachRoomAimsTheArrowsBySettings) {
    for (int n = 1; engine->scene().find("Bg" + std::to_string(n)); ++n) {
        SCOPED_TRACE("Bg" + std::to_string(n));
        at("Bg" + std::to_string(Global::current_bg)).setActive(false);
        Global::current_bg = n;
        at("Bg" + std::to_string(n)).setActive(true);
        const Bg_Enter& r = room(n);
        EXPECT_EQ(Global::left_bg_num, r.left_bg_num);
        EXPECT_EQ(Global::right_bg_num, r.right_bg_num);
        struct Arrow {
            const char* path;
            int target, rotation;
        };
        for (const Arrow& a : {Arrow{"inventory/left_arw", r.left_bg_num, r.left_bg_rot},
                               Arrow{"inventory/right_arw", r.right_bg_num, r.right_bg_rot}}) {
            const eng::GameObject arrow = at(a.path);
            EXPECT_EQ(arrow.activeSelf(), a.target != 0) << a.path;
            if (a.target == 0) continue;
            EXPECT_TRUE(engine->scene().find("Bg" + std::to_string(a.target))) << a.path << " leads nowhere";
            EXPECT_FLOAT_EQ(arrow.localRotation(), static_cast<float>((a.rotation % 360 + 360) % 360)) << a.path;
            EXPECT_EQ(arrow.localScale(), (eng::Vec3{1, 1, 1}));
        }
    }
}

// The left arrow's picture already points left: a room that leaves its arrows' rotations
// unset shows both arrows as drawn.
class RoomArrows : public GameTest {};

TEST_F(RoomArrows, UnsetRotationsShowTheArrowsAsDrawn) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("escape_rooms_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(fs::path(ESCAPE_SOURCE_DIR) / "content", dir, fs::copy_options::recursive);
    const fs::path room = dir / "rooms" / "bg1.json";
    std::string text;
    {
        std::ifstream in(room);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string setting = "\"left_bg_rot\": 0, ";
    const size_t where = text.find(setting);
    ASSERT_NE(where, std::string::npos) << "room 1 no longer sets left_bg_rot";
    text.erase(where, setting.size());
    std::ofstream(room) << text;

    launch(Launch().folder(dir.string()));
    newGame();
    ASSERT_EQ(Global::current_bg, 1);
    for (const char* arrow : {"inventory/left_arw", "inventory/right_arw"}) {
        ASSERT_TRUE(at(arrow).activeSelf()) << arrow;
        EXPECT_FLOAT_EQ(at(arrow).localRotation(), 0) << arrow;
    }
    fs::remove_all(dir);
}

TEST_F(Rooms, AnArrowHidesTheRoomAndShowsItsNeighbour) {
    const int to = room(1).right_bg_num;
    ASSERT_NE(to, 0);
    click("inventory/right_arw");
    EXPECT_FALSE(active("Bg1"));
    EXPECT_TRUE(active("Bg" + std::to_string(to)));
    EXPECT_EQ(Global::current_bg, to);
    EXPECT_EQ(soundCount("Bgmove_snd"), 1);
    // Input stays closed for 0.2 s after the release.
    EXPECT_FALSE(Global::mouse_enabled);
    EXPECT_EQ(Bgmove::bgmove_enable, 2);
    wait(0.2);
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_EQ(Bgmove::bgmove_enable, 0);

    const int back = room(to).left_bg_num;
    click("inventory/left_arw");
    EXPECT_EQ(Global::current_bg, back);
}

TEST_F(Rooms, TwoQuickClicksChangeTheRoomOnce) {
    const int first = room(1).right_bg_num;
    click("inventory/right_arw");
    click("inventory/right_arw");
    EXPECT_EQ(Global::current_bg, first);
    EXPECT_EQ(soundCount("Bgmove_snd"), 1);
    // The arrows' own gate holds even when something else opens input again meanwhile.
    Global::mouse_enabled = true;
    click("inventory/right_arw");
    EXPECT_EQ(Global::current_bg, first);
    wait(0.2);
    click("inventory/right_arw");
    EXPECT_EQ(Global::current_bg, room(first).right_bg_num);
}

TEST_F(Rooms, PressedArrowsShrinkAndComeBack) {
    const eng::GameObject arrow = at("inventory/right_arw");
    press("inventory/right_arw");
    wait(0.12);
    EXPECT_NEAR(arrow.localScale().x, 0.9f, 1e-4);
    EXPECT_NEAR(arrow.localScale().y, 0.9f, 1e-4);
    EXPECT_EQ(arrow.localScale().z, 1.0f);
    release("inventory/right_arw");
    // The next room aims the arrows again at once; the release's tween brings the scale back too.
    wait(0.12);
    EXPECT_NEAR(arrow.localScale().x, 1.0f, 1e-4);
}

TEST_F(Rooms, ArrowsDoNothingWhileTheMenuIsOpen) {
    click("Menu/setting_btn");
    wait(0.3);
    ASSERT_TRUE(Global::menu_open);
    click("inventory/right_arw");
    wait(0.3);
    EXPECT_EQ(Global::current_bg, 1);
    EXPECT_TRUE(active("Bg1"));
    EXPECT_EQ(soundCount("Bgmove_snd"), 0);
    EXPECT_EQ(Bgmove::bgmove_enable, 0);
}

TEST_F(Rooms, DirectLinksLeadToTheRoomInTheirName) {
    at("Bg1").setActive(false);
    Global::current_bg = 4;
    at("Bg4").setActive(true);
    click("Bg4/hch5");
    EXPECT_EQ(Global::current_bg, 5);
    EXPECT_TRUE(active("Bg5"));
    EXPECT_FALSE(active("Bg4"));
    wait(0.2);
    click("Bg5/stp4");
    EXPECT_EQ(Global::current_bg, 4);
    EXPECT_TRUE(active("Bg4"));
}

TEST_F(Rooms, SeenFlagsAreSetOnTheFirstShowingOnly) {
    // The hall shows the clue 9 (the chalk tally) from the start, the workshop the clue 5.
    ASSERT_EQ(room(1).seen_true, "9");
    ASSERT_EQ(room(3).seen_true, "5");
    ASSERT_FALSE(Global::seen_arr[5]);
    click("inventory/right_arw");
    wait(0.2);
    click("inventory/right_arw");
    ASSERT_EQ(Global::current_bg, 3);
    EXPECT_TRUE(Global::seen_arr[5]);
    EXPECT_TRUE(Global::seen_arr[9]);
    auto file = saved();
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->seen_arr[5]);
    EXPECT_TRUE(file->seen_arr[9]);

    // Shown again, the room saves but sets nothing.
    Global::seen_arr[5] = false;
    wait(0.2);
    click("inventory/right_arw");
    wait(0.2);
    click("inventory/left_arw");
    ASSERT_EQ(Global::current_bg, 3);
    EXPECT_FALSE(Global::seen_arr[5]);
    file = saved();
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->seen_arr[5]);
    EXPECT_TRUE(file->seen_arr[9]);
}

TEST_F(Rooms, ShowingARoomMarksTheGameResumable) {
    EXPECT_TRUE(Global::resume);
    const auto file = saved();
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->resume);
}

// The seen lists of rooms, triggers and inner views: flags in order, one call of `after`
// per flag set, and a log line for every piece that names no flag.
TEST_F(Rooms, SeenListsSetEachFlagTheyName) {
    struct Case {
        const char* list;
        std::vector<int> set;
        int problems;
    };
    for (const Case& c : {Case{"", {}, 0}, Case{"3", {3}, 0}, Case{"3,7", {3, 7}, 0}, Case{" 3, 7 ", {3, 7}, 0},
                          Case{"3,x,7", {3, 7}, 1}, Case{"3,,7", {3, 7}, 1}, Case{"104,105,-1", {104}, 2}}) {
        SCOPED_TRACE(c.list);
        std::fill(Global::seen_arr.begin(), Global::seen_arr.end(), false);
        engine->log().clear();
        std::vector<int> after;
        game::setSeenFlags(*engine, c.list, "test", [&] {
            for (int i = 0; i < static_cast<int>(Global::seen_arr.size()); ++i)
                if (Global::seen_arr[i] && std::find(after.begin(), after.end(), i) == after.end()) after.push_back(i);
        });
        EXPECT_EQ(after, c.set);  // each flag was set before its own call
        EXPECT_EQ(logCount("test: not a seen flag number"), c.problems);
    }
}

}  // namespace
}  // namespace gametest
