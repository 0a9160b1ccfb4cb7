// Small helpers of the puzzles: pieces found by name and completed with the parts the
// puzzles need, the numbers that answer texts are written in, and rounding as the puzzles
// round angles. Flags by number are game::flagAt and game::setFlagAt (state/scene_util.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/staged_node.h"

class Property;

namespace puzzle {

// The entries of a text of values each followed by "," ("3,7,5," gives 3, 7, 5 as
// texts). None, with the reason in `problem`, when the text is empty, does not end in ","
// or holds an empty entry.
std::optional<std::vector<std::string>> comma_terminated(std::string_view text, std::string* problem);

// Rounds to the nearest whole number, exact halves to the even one (as the puzzles round
// angles).
int round_half_even(float v);

// Piece "b" + i of a puzzle: a child of `puzzle`; none when missing.
eng::GameObject piece(eng::GameObject puzzle, int i);
// The same piece as the scene check sees it; null when missing.
const eng::StagedNode* staged_piece(const eng::StagedNode& puzzle, int i);

// Gives the object a Property when it has none and returns it (null for a none handle).
Property* ensure_property(eng::GameObject o);
// Gives the object a box collider covering its own picture when it has none (a 1 x 1
// box when it has no picture).
void ensure_collider(eng::GameObject o);

}  // namespace puzzle
