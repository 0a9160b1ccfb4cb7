#include "puzzles/backup_swaps.h"

#include "items/Property.h"
#include "platform/engine.h"
#include "puzzles/puzzle_util.h"

namespace {

constexpr SwapRules kOlderSwapRules{.pulse_from_home = false};
constexpr SwapRules kOlderEmptyRules{.pulse_scale = 1.4f,
                                .pulse_half = 0.2f,
                                .pulse_endless = false,
                                .pulse_from_home = false,
                                .blank_tested = true,
                                .refused_reopen = 0.5f,
                                .rest_both = false};
constexpr SwapRules kOlderSwapEmptyRules{.reselect_restores = false, .refused_reopen = 0.5f, .rest_both = false};

constexpr int kOlderMovable = 2;  // backup_swap_empty1: pieces 1 and 2 move, the rest are blanks

template <class T>
eng::TypeBuilder<T> describe_older_swap(const char* name) {
    return describe_puzzle<T>(name)
        .field("Skip", &PuzzleBase::Skip, puzzle_about::kSkip)
        .field("total_objects", &PuzzleBase::total_objects, puzzle_about::kTotalObjects)
        .field("ans_arr", &OlderSwap::ans_arr, "the answer place of each piece")
        .field("path_arr", &OlderSwap::path_arr, "entry i - 1: the neighbours of place i; empty: the built-in table")
        .field("move_condition", &OlderSwap::move_condition, "moves only between neighbours");
}

}  // namespace

// ---- What the three share ----

OlderSwap::OlderSwap(const PuzzleRow& row, const SwapRules& rules, SwapMode mode, const builtin::SwapBoardData& data,
                     int blank)
    : SwapBoard(row, rules, mode), data_(&data), builtin_blank_(blank) {
    total_objects = data.total_objects;
    ans_arr = data.ans_arr;
    empty_val = blank;
}

bool OlderSwap::built_in() const {
    return total_objects == data_->total_objects && ans_arr == data_->ans_arr && path_arr.empty() &&
           empty_val == builtin_blank_;
}

void OlderSwap::set_up() {
    puzzle::Neighbours table;
    if (move_condition) {
        if (path_arr.empty()) {
            table = data_->table;
        } else if (auto t = puzzle::neighbour_table(path_arr, nullptr)) {
            table = std::move(*t);
        } else {
            engine().log().write(type().name + ".path_arr does not read; no piece moves");
            table.assign(static_cast<size_t>(total_objects) + 1, {});
        }
    }
    build_board(total_objects, std::move(table), ans_arr);
}

void OlderSwap::check_scene(const eng::StagedNode& self, const eng::CheckReport& report) const {
    SwapBoard::check_scene(self, report);
    const int n = total_objects;
    if (n < 1 || n > puzzle::kMaxPlaces) {
        report("total_objects", std::to_string(n) + " pieces; a board has 1 to " + std::to_string(puzzle::kMaxPlaces));
        return;
    }
    for (int i = 1; i <= n; ++i)
        if (!puzzle::staged_piece(self, i)) report("", "no piece 'b" + std::to_string(i) + "'");
    if (mode() == SwapMode::MultiEmpty)
        for (int i = kOlderMovable + 1; i <= n; ++i)
            if (const eng::StagedNode* b = puzzle::staged_piece(self, i))
                if (const Property* p = b->get<Property>(); p && p->pro != 0)
                    report("", "blank 'b" + std::to_string(i) + "' has Property.pro " + std::to_string(p->pro) +
                                   "; a blank needs 0");
    if (built_in()) return;  // the class's own board, solved by the skip alone
    if (!path_arr.empty()) {
        if (static_cast<int>(path_arr.size()) != n)
            report("path_arr", std::to_string(path_arr.size()) + " entries for " + std::to_string(n) + " pieces");
        std::vector<std::string> problems;
        if (!puzzle::neighbour_table(path_arr, &problems))
            for (const std::string& p : problems) report("path_arr", p);
    }
    if (static_cast<int>(ans_arr.size()) < n)
        report("ans_arr", std::to_string(ans_arr.size()) + " numbers for " + std::to_string(n) + " pieces");
    for (int i = 0; i < n && i < static_cast<int>(ans_arr.size()); ++i)
        if (ans_arr[static_cast<size_t>(i)] < 1 || ans_arr[static_cast<size_t>(i)] > n)
            report("ans_arr", "piece b" + std::to_string(i + 1) + ": place " + std::to_string(ans_arr[static_cast<size_t>(i)]) +
                                  " has no piece");
    if (builtin_blank_ != 0 && (empty_val < 1 || empty_val > n))
        report("empty_val", "no piece 'b" + std::to_string(empty_val) + "' among " + std::to_string(n));
}

// ---- backup_Swap_Puzzle1 ----

const eng::ComponentType& backup_Swap_Puzzle1::Type() {
    static const eng::ComponentType t = describe_older_swap<backup_Swap_Puzzle1>("backup_Swap_Puzzle1")
        .about("An older swap puzzle with a built-in board that only the skip ends, unless the scene gives its own board.");
    return t;
}

backup_Swap_Puzzle1::backup_Swap_Puzzle1()
    : OlderSwap(kRow, kOlderSwapRules, SwapMode::Swap, builtin::backup_Swap_Puzzle1()) {}

// ---- backup_empty1 ----

const eng::ComponentType& backup_empty1::Type() {
    static const eng::ComponentType t =
        describe_older_swap<backup_empty1>("backup_empty1")
        .about("An older single-blank slide puzzle (the blank \"b1\"); the built-in board ends only by the skip unless the scene gives its own.").field("empty_val", &OlderSwap::empty_val, "the number of the blank piece");
    return t;
}

backup_empty1::backup_empty1() : OlderSwap(kRow, kOlderEmptyRules, SwapMode::SingleEmpty, builtin::backup_empty1(), 1) {
    move_time_ = 0.4f;
    check_after_move_ = 0.5f;
}

void backup_empty1::set_up() {
    OlderSwap::set_up();
    blank_ = board_piece(empty_val);
    mclip2 = blank_;
}

// ---- backup_swap_empty1 ----

const eng::ComponentType& backup_swap_empty1::Type() {
    static const eng::ComponentType t = describe_older_swap<backup_swap_empty1>("backup_swap_empty1")
        .about("An older multi-blank slide puzzle (pieces 1 and 2 move); the built-in board ends only by the skip unless the scene gives its own.");
    return t;
}

backup_swap_empty1::backup_swap_empty1()
    : OlderSwap(kRow, kOlderSwapEmptyRules, SwapMode::MultiEmpty, builtin::backup_swap_empty1()) {
    move_time_ = 0.4f;
    check_after_move_ = 0.5f;
}

void backup_swap_empty1::set_up() {
    OlderSwap::set_up();
    for (int i = 1; i <= kOlderMovable && i <= piece_count(); ++i)
        if (Property* p = prop(board_piece(i))) p->pro = 1;
}
