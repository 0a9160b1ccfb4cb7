// What the game tells the test mode's debug overlay (platform/sdl/debug_overlay.h): the kind
// of each object with a collider, for its outline's colour, and the rows of its flag panel.
// The engine draws and decides; the game only classifies and edits its own flags.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class ColliderKind { Other, Link, HotSpot, Collectable, Door, Target, PuzzlePiece, Button };

constexpr std::string_view colliderKindName(ColliderKind k) {
    switch (k) {
        case ColliderKind::Link: return "link";
        case ColliderKind::HotSpot: return "hot spot";
        case ColliderKind::Collectable: return "collectable";
        case ColliderKind::Door: return "door";
        case ColliderKind::Target: return "target";
        case ColliderKind::PuzzlePiece: return "puzzle piece";
        case ColliderKind::Button: return "button";
        case ColliderKind::Other: break;
    }
    return "other";
}

// One row of the flag panel: a named array of flags a click on one of them flips, or (with
// no flags) a line of text such as the inventory.
struct FlagRow {
    std::string name;
    std::vector<bool> flags;
    std::string text;
    friend bool operator==(const FlagRow&, const FlagRow&) = default;
};

}  // namespace eng
