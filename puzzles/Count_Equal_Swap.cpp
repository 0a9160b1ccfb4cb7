#include "puzzles/Count_Equal_Swap.h"

#include "items/Property.h"
#include "puzzles/builtin_boards.h"
#include "puzzles/puzzle_util.h"

namespace {
constexpr SwapRules kCountEqualRules{};
constexpr int kCountEqualLine = 15;
}  // namespace

const eng::ComponentType& Count_Equal_Swap::Type() {
    static const eng::ComponentType t =
        describe_puzzle<Count_Equal_Swap>("Count_Equal_Swap")
        .about("Nine tiles 1 to 9 on a 3 x 3 board, exchanged between neighbours until every row and column adds up to 15.").field("Skip", &PuzzleBase::Skip, puzzle_about::kSkip);
    return t;
}

Count_Equal_Swap::Count_Equal_Swap() : SwapBoard(kRow, kCountEqualRules, SwapMode::Swap) {
    total_objects = builtin::Count_Equal_Swap().total_objects;
}

void Count_Equal_Swap::set_up() {
    build_board(total_objects, builtin::Count_Equal_Swap().table, {});
    for (int i = 1; i <= piece_count(); ++i)
        if (Property* p = prop(board_piece(i))) p->pro = i;
}

bool Count_Equal_Swap::answer_matches() {
    cnt_arr.fill(0);
    for (int i = 1; i <= piece_count(); ++i)
        if (const Property* p = prop(board_piece(i)); p && p->val >= 1 && p->val <= 9)
            cnt_arr[static_cast<size_t>(p->val)] = p->pro;
    auto at = [this](int place) { return cnt_arr[static_cast<size_t>(place)]; };
    for (int line = 0; line < 3; ++line) {
        const int row = 3 * line + 1, col = line + 1;
        if (at(row) + at(row + 1) + at(row + 2) != kCountEqualLine) return false;
        if (at(col) + at(col + 3) + at(col + 6) != kCountEqualLine) return false;
    }
    return true;
}

void Count_Equal_Swap::check_scene(const eng::StagedNode& self, const eng::CheckReport& report) const {
    SwapBoard::check_scene(self, report);
    for (int i = 1; i <= total_objects; ++i)
        if (!puzzle::staged_piece(self, i)) report("", "no tile 'b" + std::to_string(i) + "'");
}
