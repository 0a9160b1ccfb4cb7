// What the scene checks of the board puzzles report when a scene loads: answers and
// neighbour tables that do not read or name places with no piece, too many places, too few
// answer numbers, missing pieces, blanks that could never be clicked, rings without their
// places. Every problem names the file, the puzzle's object path and the field, and the
// scene is not built; the built-in boards of the older variants load as they are.
#include <gtest/gtest.h>

#include "app/game_hooks.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/loader/scene_loader.h"
#include "tests/game/game_support.h"
#include "tests/puzzles/board_support.h"

namespace boardtest {
namespace {

std::vector<std::string> problems(const Board& b) {
    eng::HeadlessBackend backend(eng::PlatformKind::Desktop, "");
    eng::Engine engine(backend);
    resetGameForRun();
    registerGameComponents(engine.registry());
    engine.registry().add(puzzletest::EmpStandIn::Type());
    const eng::LoadResult r = eng::loadSceneFromString(engine, boardScene(b), gametest::contentDir(), "zoom3.json");
    std::vector<std::string> out;
    for (const auto& p : r.problems) out.push_back(p.text());
    if (!r.ok()) {
        EXPECT_EQ(engine.scene().root().childCount(), 0);
    }
    return out;
}

json saio(json more) {
    json f = {{"path_arr", gridPaths(3, 3)}, {"answer", "1,2,3,4,5,6,7,8,9,"}};
    for (auto& [k, v] : more.items()) f[k] = v;
    return f;
}

json bareObject(const std::string& name) { return {{"name", name}}; }
json button(int k) { return puzzletest::piece("btn" + std::to_string(k), 300, 0, "pictures/ring_button.svg"); }

TEST(BoardChecks, EachProblemIsReportedWithTheFileThePuzzleAndTheField) {
    const std::string at = "zoom3.json: zoom_container/zoom3/puzzle: ";
    struct Case {
        const char* what;
        Board board;
        std::vector<std::string> expected;  // each must appear among the problems
    };
    json eighty = json::array();
    for (int i = 0; i < 80; ++i) eighty.push_back("");
    json ringPieces = json::array();
    const std::vector<Case> cases{
        {"an answer that is not numbers", {.type = "Swap_All_in_One", .fields = saio({{"answer", "3,x,1"}})},
         {at + "Swap_All_in_One.answer: \"x\" is not a whole number"}},
        {"a neighbour list ending with a comma", {.type = "Swap_All_in_One", .fields = saio({{"path_arr", {"2,4,", "1", "", "", "", "", "", "", ""}}})},
         {at + "Swap_All_in_One.path_arr: entry 1: \"\" is not a whole number"}},
        {"more places than the table holds", {.type = "Swap_All_in_One", .fields = saio({{"path_arr", eighty}, {"answer", ""}})},
         {at + "Swap_All_in_One.path_arr: 80 places; a board holds at most 79", at + "Swap_All_in_One: no piece 'b10' for place 10"}},
        {"fewer answer numbers than compared pieces", {.type = "Swap_All_in_One", .fields = saio({{"answer", "2,1,"}})},
         {at + "Swap_All_in_One.answer: 2 numbers for 9 compared pieces"}},
        {"places with no piece", {.type = "Swap_All_in_One", .fields = saio({{"answer", "12,2,3,4,5,6,7,8,9"}, {"path_arr", {"2,12", "1", "", "", "", "", "", "", "0"}}})},
         {at + "Swap_All_in_One.path_arr: entry 1: place 12 has no piece", at + "Swap_All_in_One.path_arr: entry 9: place 0 has no piece",
          at + "Swap_All_in_One.answer: piece b1: place 12 has no piece"}},
        {"a board without places", {.type = "Swap_All_in_One", .fields = {{"path_arr", json::array()}}},
         {at + "Swap_All_in_One.path_arr: no places: the board's pieces are one entry each"}},
        {"a blank that could never be clicked",
         {.type = "Swap_All_in_One", .fields = saio({{"how_many_empty", 2}}),
          .dress = [](json& p, int i) { if (i == 9) p["components"] = json::array({{{"type", "Property"}, {"pro", 1}}}); }},
         {at + "Swap_All_in_One.how_many_empty: blank 'b9' has Property.pro 1; a blank needs 0"}},
        {"blanks only", {.type = "Swap_All_in_One", .fields = saio({{"how_many_empty", 9}})},
         {at + "Swap_All_in_One.how_many_empty: 9 blanks leave no movable piece among 9"}},
        {"a negative move time", {.type = "Swap_All_in_One", .fields = saio({{"_moveDuration", -1}})},
         {at + "Swap_All_in_One._moveDuration: not a duration in seconds: -1.000000"}},
        {"the older swap with the scene's answer naming no piece",
         {.type = "backup_Swap_Puzzle1", .fields = {{"ans_arr", {3, 1}}}, .pieces = 2},
         {at + "backup_Swap_Puzzle1.ans_arr: piece b1: place 3 has no piece"}},
        {"the older slide with a blank that is not there",
         {.type = "backup_empty1", .fields = {{"empty_val", 5}, {"ans_arr", {1, 2, 3}}}, .pieces = 3},
         {at + "backup_empty1.empty_val: no piece 'b5' among 3"}},
        {"the scene's neighbour table of another size",
         {.type = "backup_swap_empty1", .fields = {{"ans_arr", {2, 1, 3, 4}}, {"path_arr", {"2", "1"}}}, .pieces = 4},
         {at + "backup_swap_empty1.path_arr: 2 entries for 4 pieces"}},
        {"the older board's missing piece", {.type = "backup_empty1", .pieces = 2},
         {at + "backup_empty1: no piece 'b3'"}},
        {"a ring button with no ring, a ring place with no object, a place object without its record",
         {.type = "move_puzzle1", .pieces = 12, .extra = json::array({button(1), button(2), button(17), bareObject("b13")})},
         {at + "move_puzzle1: 'btn17' names no ring (1 to 16)", at + "move_puzzle1: place object 'b13' needs a Property to record its place",
          at + "move_puzzle1: ring 2 of 'btn2': no object 'b14' for its place"}},
        {"a ring that does not close", {.type = "move_puzzle1", .fields = {{"rings", {"1,2,3"}}}, .pieces = 12, .extra = json::array({button(1)})},
         {at + "move_puzzle1.rings: entry 1: a ring lists two places or more and ends on the place it starts from"}},
        {"more pieces than groups", {.type = "move_puzzle1", .fields = {{"groups", {"1,2,3,4"}}}, .pieces = 12, .extra = json::array({button(1)})},
         {at + "move_puzzle1.groups: 1 groups of four for 12 pieces"}},
        {"the block puzzle without its mover", {.type = "Cube_Escape_pz", .pieces = 3},
         {at + "Cube_Escape_pz: no slot 'h1'", at + "Cube_Escape_pz: no 'mover'"}},
        {"the block puzzle's blocks on a slot twice", {.type = "Cube_Escape_pz", .fields = {{"start_slots", {3, 2, 3}}}, .pieces = 3},
         {at + "Cube_Escape_pz: start_slots: 3 different slots from 1 to 10, one for each block"}},
        {"the block puzzle's blocks off the board", {.type = "Cube_Escape_pz", .fields = {{"start_slots", {3, 2, 11}}}, .pieces = 3},
         {at + "Cube_Escape_pz: start_slots: 3 different slots from 1 to 10, one for each block"}},
        {"a block without a start slot", {.type = "Cube_Escape_pz", .fields = {{"start_slots", {3, 2}}}, .pieces = 3},
         {at + "Cube_Escape_pz: start_slots: 3 different slots from 1 to 10, one for each block"}},
        {"a mosaic piece without its picture", {.type = "Swap_Puzzle_No_crop", .pieces = 12},
         {at + "Swap_Puzzle_No_crop: piece 'b1' has no child 'bg' with a sprite to show the picture"}},
        {"a ring button of the swap-and-move puzzle with no ring",
         {.type = "Swap_Move", .pieces = 12, .extra = json::array({button(1), button(2), button(3), button(5)})},
         {at + "Swap_Move: no ring button 'btn4'", at + "Swap_Move: 'btn5' names no ring (1 to 4)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> got = problems(c.board);
        for (const std::string& e : c.expected)
            EXPECT_NE(std::find(got.begin(), got.end(), e), got.end()) << "missing: " << e << "\n got: " << ::testing::PrintToString(got);
    }
}

TEST(BoardChecks, TheOlderBoardsLoadWithTheirBuiltInValuesAndSoundBoardsLoadClean) {
    const std::vector<Board> boards{
        {.type = "backup_Swap_Puzzle1", .pieces = 2},
        {.type = "backup_empty1", .pieces = 3},
        {.type = "backup_swap_empty1", .pieces = 4},
        {.type = "Swap_All_in_One", .fields = saio({{"how_many_empty", 2}})},
        {.type = "Swap_All_in_One", .fields = saio({{"answer", ""}, {"_moveEffect", "InOutBack"}})},
        {.type = "Swap_All_in_One", .fields = saio({{"_moveEffect", 9}})},
        {.type = "Count_Equal_Swap", .pieces = 9},
    };
    for (const Board& b : boards) {
        SCOPED_TRACE(b.type);
        EXPECT_EQ(problems(b), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace boardtest
