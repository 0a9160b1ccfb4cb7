// The test mode's debug overlay in the window (F1 toggles): every active collider outlined
// in its kind's colour (a disabled one faint), the path of the object under the pointer (the
// topmost collider in any state, else the topmost sprite shown) and of the one a press would
// reach (the engine's pick), and a panel of the game's flag arrays
// and inventory where a click flips a flag. While it is on, the primary button is the
// overlay's (the game gets none of its presses): a press on the panel flips the flag under
// it; a press on a collider's corner resizes the collider about its centre; any other press
// on a collider drags its object. On release
// the new position (or collider size) is written into the scene file the object came from,
// only that number pair changed (json_number_edit.h), so the live reload shows it where it
// was dropped; undo() takes the last write back, byte for byte while the file is as written.
// The overlay holds handles into one engine's scene: forget() before that engine goes.
// Off, it does nothing: the frame loop asks on() and goes by.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/debug_view.h"
#include "platform/draw_list.h"
#include "platform/engine.h"

namespace eng::desktop {

// Where an object is written: its scene file and the line where it starts.
struct PlacedIn {
    std::string file;
    int line = 0;
};

// What the game and the loader tell the overlay; each may be empty.
struct OverlayHooks {
    std::function<ColliderKind(GameObject)> kind;
    std::function<std::vector<FlagRow>(Engine&)> flags;
    std::function<std::string(Engine&, size_t row, size_t index)> toggleFlag;  // "" or why not
    std::function<std::optional<PlacedIn>(GameObject)> source;
};

class DebugOverlay {
public:
    explicit DebugOverlay(OverlayHooks hooks) : hooks_(std::move(hooks)) {}

    bool on() const { return on_; }
    void toggle(Engine& engine);
    void forget();  // the engine is about to be replaced: drop every handle, end any drag

    // The primary button, in reference pixels (y up, as Engine::screenToWorld takes them),
    // while on: true when the overlay takes the event (the game does not see it).
    bool press(Engine& engine, Vec2 screen);
    bool move(Engine& engine, Vec2 screen);
    bool release(Engine& engine, Vec2 screen);
    // The last write taken back (Ctrl+Z); false when there is none.
    bool undo(Engine& engine);

    // Adds the overlay to a copy of the frame's list, drawn over everything.
    void addTo(DrawList& list, Engine& engine);

private:
    enum class Drag { None, Move, Resize };
    struct Write {
        std::string file, before, after;  // the whole text before and after the edit
        int line = 0;
        std::string name;
        std::vector<std::string_view> keys;
        std::vector<double> old;  // the numbers before, for a file edited since
        std::string what;         // "Bg2/drwr3 position", for the log
    };
    // The panel's cell under a point: row and index.
    std::optional<std::pair<size_t, size_t>> cellAt(const Camera& camera, Vec2 world) const;
    GameObject underPointer(Engine& engine, Vec2 world);
    bool writeBack(Engine& engine);
    void say(Engine& engine, std::string line);

    OverlayHooks hooks_;
    bool on_ = false;
    Vec2 pointer_;  // world
    Drag drag_ = Drag::None;
    GameObject dragged_;
    Vec2 grab_;         // pointer minus the object's world position (move), or unused
    Vec3 startLocal_;   // where the dragged object was
    Vec2 startSize_;    // its collider's size, for a resize
    std::vector<FlagRow> rows_;  // as last drawn, for the clicks
    std::vector<Write> undo_;
    std::string status_;  // the last thing the overlay did
};

}  // namespace eng::desktop
