// Global's class-wide fields: their program-start values, the reset that brings them
// back, the inner-view lists shared with inner_arr, and their text form.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/engine.h"
#include "platform/field_table.h"
#include "state/Global.h"
#include "state/global_fields.h"

namespace {

// The program-start values, as the scenario runner shows them.
const std::map<std::string, std::string>& startValues() {
    static const std::map<std::string, std::string> m{
        {"resume", "false"},        {"current_bg", "1"},          {"left_bg_num", "0"},
        {"right_bg_num", "0"},      {"zoom", "false"},            {"current_zoom", "1"},
        {"inner_open", "false"},    {"current_inner_num", "0"},   {"current_inner_box", "none"},
        {"menu_open", "false"},     {"mouse_enabled", "true"},    {"i_box_move", "true"},
        {"ibox_moving", "true"},    {"tween_val", "0"},           {"remove_iobj", "0"},
        {"vfx_sound", "true"},      {"Score", "500"},             {"inv_arr", "[0, 0, 0, 0]"},
        {"game_name", "Tarvo_Brennock_Escape_Game"},
        {"ss_scale", eng::FieldCodec<float>::show(1.0f)},
        {"screen_fit", eng::FieldCodec<float>::show(0.01f)},
        {"ibox_pos", eng::FieldCodec<eng::Vec3>::show({0, 0, 0})},
        {"inner1", "[]"},           {"inner10", "[]"},
        {"hit_arr[0]", "false"},    {"door_arr[104]", "false"},
    };
    return m;
}

std::map<std::string, std::optional<std::string>> snapshot() {
    std::map<std::string, std::optional<std::string>> s;
    for (const auto& [name, value] : startValues()) s[name] = readGlobalField(name);
    return s;
}

// Taken before the first test runs, whatever the tests do to the fields afterwards.
std::map<std::string, std::optional<std::string>> atProgramStart;
class ProgramStart : public ::testing::Environment {
    void SetUp() override { atProgramStart = snapshot(); }
};
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ProgramStart);

void expectStartValues(const std::map<std::string, std::optional<std::string>>& seen) {
    for (const auto& [name, value] : startValues()) {
        ASSERT_TRUE(seen.at(name).has_value()) << name;
        EXPECT_EQ(*seen.at(name), value) << name;
    }
    for (const auto* flags : {&Global::hit_arr, &Global::obj_arr, &Global::obj_eff_arr1, &Global::seen_arr,
                              &Global::code_arr, &Global::door_arr})
        EXPECT_EQ(*flags, std::vector<bool>(105, false));
    EXPECT_EQ(Global::inv_arr.capacity(), 4);
}

TEST(GlobalStatics, ProgramStartValues) {
    // Judged on the snapshot; the flag arrays only after a reset (checked below).
    for (const auto& [name, value] : startValues()) {
        ASSERT_TRUE(atProgramStart.at(name).has_value()) << name;
        EXPECT_EQ(*atProgramStart.at(name), value) << name;
    }
}

TEST(GlobalStatics, ResetBringsEveryFieldBack) {
    Global::hit_arr.assign(3, true);
    Global::obj_arr[4] = true;
    Global::obj_eff_arr1[5] = true;
    Global::seen_arr.resize(200, true);
    Global::code_arr[1] = true;
    Global::door_arr.clear();
    for (int i = 0; i < 9; ++i) Global::inv_arr.add(i);
    Global::resume = true;
    Global::current_bg = Global::left_bg_num = Global::right_bg_num = 7;
    Global::zoom = Global::inner_open = Global::menu_open = true;
    Global::current_zoom = Global::current_inner_num = Global::tween_val = Global::remove_iobj = 9;
    Global::mouse_enabled = Global::i_box_move = Global::ibox_moving = Global::vfx_sound = false;
    Global::Score = 12345;
    Global::ss_scale = Global::screen_fit = 3;
    Global::ibox_pos = {1, 2, 3};
    Global::game_name = Global::website_name = "x";
    Global::inner1.push_back("4");
    Global::inner10.push_back("5");
    Global::inner_arr[3] = nullptr;

    eng::resetAllStatics();
    expectStartValues(snapshot());
    EXPECT_EQ(Global::inv_arr.version(), 4) << "four entries added one by one";
    EXPECT_FALSE(Global::website_name.empty());
    EXPECT_EQ(Global::inner_arr[3], &Global::inner3);
}

TEST(GlobalStatics, InnerArrHoldsTheListsThemselves) {
    eng::resetAllStatics();
    Global::InnerList* lists[] = {&Global::inner1, &Global::inner2, &Global::inner3, &Global::inner4, &Global::inner5,
                                  &Global::inner6, &Global::inner7, &Global::inner8, &Global::inner9, &Global::inner10};
    EXPECT_EQ(Global::inner_arr[0], nullptr) << "entry 0 is a placeholder";
    for (size_t k = 1; k <= 10; ++k) EXPECT_EQ(Global::inner_arr[k], lists[k - 1]) << k;

    Global::inner_arr[3]->push_back("7");
    Global::inner3.push_back("12");
    EXPECT_EQ(*Global::inner_arr[3], (Global::InnerList{"7", "12"}));
    EXPECT_EQ(readGlobalField("inner3"), "[7, 12]");
    EXPECT_TRUE(Global::inner4.empty());
}

TEST(GlobalFields, ShowsValuesAndEntries) {
    eng::resetAllStatics();
    Global::inv_arr.add(7);
    Global::code_arr[3] = true;
    Global::current_bg = 4;
    Global::zoom = true;
    struct Case {
        const char* name;
        std::optional<std::string> shown;
    };
    const Case cases[] = {
        {"inv_arr", "[0, 0, 0, 0, 7]"},
        {"inv_arr[4]", "7"},
        {"inv_arr[0]", "0"},
        {"inv_arr[5]", std::nullopt},
        {"code_arr[3]", "true"},
        {"code_arr[2]", "false"},
        {"code_arr[104]", "false"},
        {"code_arr[105]", std::nullopt},
        {"code_arr[-1]", std::nullopt},
        {"code_arr[x]", std::nullopt},
        {"code_arr[]", std::nullopt},
        {"code_arr[3", std::nullopt},
        {"current_bg", "4"},
        {"current_bg[0]", std::nullopt},
        {"zoom", "true"},
        {"no_such_field", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(readGlobalField(c.name), c.shown) << c.name;
    EXPECT_EQ(readGlobalField("hit_arr")->substr(0, 14), "[false, false,");
}

TEST(GlobalType, SceneDataSetsTheInstanceFieldsByName) {
    const eng::ComponentType& t = Global::Type();
    EXPECT_EQ(t.name, "Global");
    const char* names[] = {"walkthrough", "youtube", "android", "instruction", "testing", "Canvas", "MyScreenShot",
                           "zoom_container", "Zoom_Touch", "box_add", "EMP_Script", "iBox", "obj_coll_eff", "BlueStar_eff",
                           "Boxes", "Custom_Script", "inst_txt", "tween_mc", "testing_mc", "Prefab_Move_effect"};
    // Every one, in declaration order.
    size_t next = 0;
    for (const char* name : names) {
        const auto it = std::find_if(t.fields.begin(), t.fields.end(), [&](const auto& f) { return f.name == name; });
        ASSERT_NE(it, t.fields.end()) << name;
        EXPECT_GE(static_cast<size_t>(it - t.fields.begin()), next) << name;
        next = static_cast<size_t>(it - t.fields.begin());
    }
    EXPECT_NE(t.op("iobj_remove_global"), nullptr);

    Global g;
    EXPECT_TRUE(g.testing);
    EXPECT_EQ(t.field("Zoom_Touch")->show(g), "none");
    EXPECT_EQ(t.field("testing")->show(g), "true");
}

}  // namespace
