#include "puzzles/Swap_Puzzle_No_crop.h"

#include "items/Property.h"
#include "platform/engine.h"
#include "puzzles/builtin_boards.h"
#include "puzzles/puzzle_util.h"

namespace {
constexpr SwapRules kNoCropRules{.pulse_from_home = false};
constexpr int kNoCropLift = 100;
constexpr float kNoCropScrambleAfter = 0.01f;
}  // namespace

const eng::ComponentType& Swap_Puzzle_No_crop::Type() {
    static const eng::ComponentType t = describe_puzzle<Swap_Puzzle_No_crop>("Swap_Puzzle_No_crop")
        .about("Twelve masked pieces on a 4 x 3 grid that each show their part of one picture, scrambled at start and exchanged between neighbours until each is home.")
                                            .field("Skip", &PuzzleBase::Skip, puzzle_about::kSkip)
                                            .field("swap_image", &Swap_Puzzle_No_crop::swap_image, "the whole picture that the pieces' \"bg\" children show")
                                            .op("pos_fun", &Swap_Puzzle_No_crop::pos_fun, "the scramble (once, just after start)");
    return t;
}

Swap_Puzzle_No_crop::Swap_Puzzle_No_crop() : SwapBoard(kRow, kNoCropRules, SwapMode::Swap) {
    total_objects = builtin::Swap_Puzzle_No_crop().total_objects;
}

void Swap_Puzzle_No_crop::set_up() {
    const builtin::SwapBoardData& data = builtin::Swap_Puzzle_No_crop();
    const std::vector<int>& scramble = builtin::no_crop_scramble();
    // Mask pieces have no sprite of their own: their colliders take the mask's picture.
    for (int i = 1; i <= total_objects; ++i) {
        eng::GameObject p = puzzle::piece(gameObject(), i);
        const eng::SpriteMask* m = p.mask();
        if (!p || p.collider() || !m) continue;
        eng::BoxCollider2D* box = p.addCollider();
        if (const eng::SpriteInfo* info = engine().assets().sprite(m->sprite)) {
            box->size = info->worldSize();
            box->offset = {(0.5f - info->pivot.x) * box->size.x, (0.5f - info->pivot.y) * box->size.y};
        }
    }
    build_board(total_objects, data.table, data.ans_arr);
    for (int i = 1; i <= total_objects; ++i) {
        eng::GameObject p = board_piece(i);
        Property* pr = prop(p);
        if (!pr) continue;
        pr->val = scramble[static_cast<size_t>(i - 1)];
        if (eng::SpriteRenderer* bg = p.find("bg").sprite()) bg->sprite = swap_image;
        if (const eng::SpriteMask* m = p.mask()) pr->pos = m->frontSortingOrder;
    }
    invoke("pos_fun", kNoCropScrambleAfter);
}

void Swap_Puzzle_No_crop::pos_fun() {
    const std::vector<int>& scramble = builtin::no_crop_scramble();
    for (int i = 1; i <= piece_count(); ++i) {
        const Property* home = prop(board_piece(scramble[static_cast<size_t>(i - 1)]));
        if (home) board_piece(i).setLocalPosition(home->position);
    }
}

// ---- Sorting: each mask shows only its own "bg" ----

void Swap_Puzzle_No_crop::set_front(eng::GameObject piece, int front) {
    eng::SpriteMask* m = piece.mask();
    if (!m) return;
    m->frontSortingOrder = front;
    if (eng::SpriteRenderer* bg = piece.find("bg").sprite()) bg->sortingOrder = m->frontSortingOrder;
    m->backSortingOrder = m->frontSortingOrder - 1;
}

void Swap_Puzzle_No_crop::lift(eng::GameObject piece) {
    if (const Property* p = prop(piece)) set_front(piece, p->pos + kNoCropLift);
}

void Swap_Puzzle_No_crop::rest(eng::GameObject piece) {
    if (const Property* p = prop(piece)) set_front(piece, p->pos);
}

// ---- Leaving the view keeps the arrangement ----

void Swap_Puzzle_No_crop::reset_pieces() {
    scale_Sequence.kill();
    scale_Sequence = {};
    if (!move && mclip1 && mclip2 && !skip_val) {  // a move still running: finish it now
        engine().tweens().killAll(mclip1, true);
        engine().tweens().killAll(mclip2, true);
        Property* a = prop(mclip1);
        Property* b = prop(mclip2);
        if (a && b) std::swap(a->val, b->val);
    }
    if (mclip1) rest(mclip1);
    if (mclip2) rest(mclip2);
    mclip1 = {};
    mclip2 = {};
}

void Swap_Puzzle_No_crop::check_scene(const eng::StagedNode& self, const eng::CheckReport& report) const {
    SwapBoard::check_scene(self, report);
    for (int i = 1; i <= total_objects; ++i) {
        const eng::StagedNode* p = puzzle::staged_piece(self, i);
        if (!p) report("", "no piece 'b" + std::to_string(i) + "'");
        else if (const eng::StagedNode* bg = p->childNamed("bg"); !bg || !bg->hasSprite())
            report("", "piece 'b" + std::to_string(i) + "' has no child 'bg' with a sprite to show the picture");
    }
}
