#include "tests/puzzles/board_support.h"

#include "platform/engine.h"

namespace boardtest {

namespace {
constexpr float kCell = 130;
}

eng::Vec3 cell(int i, int cols) {
    const int c = (i - 1) % cols, r = (i - 1) / cols;
    return {(static_cast<float>(c) - static_cast<float>(cols - 1) / 2) * kCell, 140 - static_cast<float>(r) * kCell, 0};
}

json gridPaths(int cols, int rows) {
    json out = json::array();
    for (int i = 0; i < cols * rows; ++i) {
        const int c = i % cols, r = i / cols;
        std::string list;
        auto add = [&](int p) { list += (list.empty() ? "" : ",") + std::to_string(p + 1); };
        if (c > 0) add(i - 1);
        if (c < cols - 1) add(i + 1);
        if (r > 0) add(i - cols);
        if (r < rows - 1) add(i + cols);
        out.push_back(list);
    }
    return out;
}

std::string boardScene(const Board& b) {
    json children = json::array();
    for (int i = 1; i <= b.pieces; ++i) {
        const eng::Vec3 at = cell(i, b.cols);
        json p = puzzletest::piece("b" + std::to_string(i), at.x, at.y,
                                   "pictures/tile_" + std::to_string((i - 1) % 9 + 1) + ".svg");
        if (b.dress) b.dress(p, i);
        children.push_back(p);
    }
    for (const auto& e : b.extra) children.push_back(e);
    json fields = b.fields;
    fields["type"] = b.type;
    puzzletest::PuzzleScene s;
    s.view3.push_back({{"name", "puzzle"}, {"components", json::array({fields})}, {"children", children}});
    s.view4 = b.view4;
    json scene = json::parse(s.text());
    for (int t = 1; t <= 9; ++t) scene["pictures"]["pictures/tile_" + std::to_string(t) + ".svg"] = {{"pixelsPerUnit", 1}};
    scene["templates"] = json::array({{{"name", "ghost"}, {"sprite", {{"picture", nullptr}, {"order", 0}}}}});
    scene["root"]["components"][0]["Prefab_Move_effect"] = "#templates/ghost";
    return scene.dump();
}

Board sampleOf(const std::string& type) {
    using puzzletest::piece;
    if (type == "NumberLock") {  // one wheel of three pictures, the answer its second
        json w = piece("w1", 0, 0, "pictures/lock_wheel.svg");
        w["children"] = json::array();
        for (int i = 0; i < 3; ++i)
            w["children"].push_back({{"name", "d" + std::to_string(i)}, {"active", i == 0},
                                     {"sprite", {{"picture", "pictures/digit_" + std::to_string(i) + ".svg"}, {"order", 33}}}});
        return {.type = type, .fields = {{"answer", "1,"}, {"Skip", true}}, .pieces = 0, .extra = json::array({w})};
    }
    if (type == "FindSame")  // ten cards, the pairs b1/b6, b2/b7, ...
        return {.type = type, .pieces = 10, .cols = 5, .dress = [](json& p, int i) {
                    p["components"] = json::array({{{"type", "Property"}, {"pos", (i - 1) % 5 + 1}}});
                    p["children"] = json::array({{{"name", "ans"}, {"sprite", {{"picture", "pictures/card_face_1.svg"}, {"order", 33}}}}});
                }};
    if (type == "count_puzzle")  // worths of b1..b9: the centre column 11, the centre row 13
        return {.type = type, .dress = [](json& p, int i) {
                    constexpr int worth[9] = {2, 4, 8, 3, 1, 9, 5, 6, 7};
                    p["position"] = {((i - 1) % 3 - 1) * 130, (1 - (i - 1) / 3) * 130};  // the centre b5 at (0, 0)
                    p["components"] = json::array({{{"type", "Property"}, {"pro", worth[i - 1]}}});
                }};
    if (type == "rot_puzzle") {  // the dial at 0, a turn button and an enter button
        json ring = piece("ring", 0, 60, "pictures/dial_ring.svg");
        ring["scale"] = 0.5;
        ring["components"] = json::array({{{"type", "Property"}, {"val", 0}}});
        auto button = [](const std::string& name, float x, const std::string& op) {
            json b = piece(name, x, -200, "pictures/ring_button.svg");
            b["components"] = json::array({{{"type", "UiButton"}, {"target", "zoom_container/zoom3/puzzle"},
                                            {"component", "rot_puzzle"}, {"operation", op}}});
            return b;
        };
        return {.type = type,
                .fields = {{"answer", "0,"}, {"round_mc", "zoom_container/zoom3/puzzle/ring"},
                           {"mclip", "zoom_container/zoom3/puzzle/ring"}},
                .pieces = 0,
                .extra = json::array({ring, button("turn", -120, "rot_fun"), button("enter", 120, "ok_fun")})};
    }
    if (type == "Swap_All_in_One")
        return {.type = type, .fields = {{"path_arr", gridPaths(3, 3)}, {"answer", ""}, {"self_puzzle", true}}};
    if (type == "backup_Swap_Puzzle1") return {.type = type, .pieces = 2};
    if (type == "backup_empty1") return {.type = type, .pieces = 3};
    if (type == "backup_swap_empty1") return {.type = type, .pieces = 4};
    if (type == "Count_Equal_Swap") return {.type = type};
    if (type == "Swap_Puzzle_No_crop")
        return {.type = type, .pieces = 12, .cols = 4, .dress = [](json& p, int i) {
                    p["mask"] = {{"picture", "pictures/tile_1.svg"}, {"front", 10 + i}, {"back", 9 + i}};
                    p["children"] = json::array({{{"name", "bg"}, {"sprite", {{"picture", "pictures/tile_2.svg"}}}}});
                }};
    json buttons = json::array();
    for (int k = 1; k <= 4; ++k) buttons.push_back(piece("btn" + std::to_string(k), 400, 200 - 90 * k, "pictures/ring_button.svg"));
    if (type == "Swap_Move") return {.type = type, .pieces = 12, .cols = 4, .extra = buttons};
    if (type == "move_puzzle1") return {.type = type, .pieces = 12, .cols = 4, .extra = json::array({buttons[0]})};
    json machine = json::array();
    for (int n = 1; n <= 10; ++n) machine.push_back(piece("h" + std::to_string(n), -200 + 100 * ((n - 1) % 5), n <= 5 ? 100 : -50));
    for (int k = 1; k <= 3; ++k) machine.push_back({{"name", "b" + std::to_string(k)}});
    machine.push_back({{"name", "mover"},
                       {"position", {0, -200}},
                       {"children", json::array({piece("btn1", -60, 0, "pictures/ring_button.svg"),
                                                 piece("btn2", 60, 0, "pictures/ring_button.svg")})}});
    return {.type = type, .pieces = 0, .extra = machine};
}

void BoardTest::startBoard(const Board& b, eng::PlatformKind platform) {
    if (global) removeSaveFile();
    launch(gametest::Launch().on(platform).scene(boardScene(b)).registering([](eng::ComponentRegistry& r) {
        r.add(puzzletest::EmpStandIn::Type());
    }));
    Global::current_bg = 1;
    at("Bg1").setActive(true);
    at("inventory").setActive(true);
    frames(1);
    mark();
}

std::vector<int> BoardTest::vals(int n) {
    std::vector<int> out;
    for (int i = 1; i <= n; ++i) out.push_back(val(i));
    return out;
}

void BoardTest::exchange(int a, int b, double settle) {
    clickPiece(a);
    clickPiece(b);
    wait(settle);
}

int BoardTest::soundsSinceMark(const std::string& name) const {
    int n = 0;
    const auto& log = engine->soundLog();
    for (size_t i = soundMark_; i < log.size(); ++i) n += log[i] == name;
    return n;
}

}  // namespace boardtest
