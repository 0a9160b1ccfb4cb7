// A puzzle on a board of pieces in zoom view 3 of the puzzles' small scene (puzzle_support.h),
// and a player's hands for it: pieces "b1" to "bN" on a grid of 130-pixel cells, the
// component under test with its fields, and any further children (a view button, ring
// buttons, place objects). The scene's Global has a trail template ("#templates/ghost").
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "items/Property.h"
#include "tests/puzzles/puzzle_support.h"

namespace boardtest {

using puzzletest::json;

struct Board {
    std::string type;
    json fields = json::object();
    int pieces = 9;
    int cols = 3;
    json extra = json::array();                    // further children of the puzzle object
    std::function<void(json& piece, int i)> dress = nullptr;  // changes piece i before the scene is made
    json view4 = json::array();                    // objects of zoom view 4
};

// A puzzle of each of the thirteen classes, by type name, that its scene check takes, as
// the object "puzzle" in view 3: the swap boards, the ring and block puzzles, and a one-wheel
// number lock, ten cards, the count board and a dial with its two buttons.
Board sampleOf(const std::string& type);
// The scene text with the board in view 3.
std::string boardScene(const Board& b);
// The cell of place i, in the puzzle's pixels.
eng::Vec3 cell(int i, int cols);
// The neighbour lists of a grid of cols x rows places, place by place, as path_arr writes them.
json gridPaths(int cols, int rows);

class BoardTest : public puzzletest::PuzzleTest {
protected:
    void startBoard(const Board& b, eng::PlatformKind platform = eng::PlatformKind::Desktop);

    std::string piece(int i) const { return path3("puzzle/b" + std::to_string(i)); }
    Property& prop(int i) { return *component<Property>(piece(i)); }
    int val(int i) { return prop(i).val; }
    std::vector<int> vals(int n);  // val of pieces 1 to n
    eng::Vec3 pos(int i) { return at(piece(i)).localPosition(); }
    eng::Vec3 scale(int i) { return at(piece(i)).localScale(); }
    int order(int i) { return at(piece(i)).sprite()->sortingOrder; }
    void clickPiece(int i) { click(piece(i)); }
    // Swap mode: select piece a, then piece b, and wait for the answer test.
    void exchange(int a, int b, double settle = 0.5);
    int soundsSinceMark(const std::string& name) const;  // plays of `name` since mark()
    void mark() { soundMark_ = engine->soundLog().size(); }
    template <class T>
    T& puzzleAs() {
        return *component<T>(path3("puzzle"));
    }

private:
    size_t soundMark_ = 0;
};

}  // namespace boardtest
