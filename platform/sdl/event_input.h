// SDL events to the engine's input: mouse and touch positions become reference-resolution
// pixels through the letter-box (see letterbox.h), the primary button and the first finger
// press and release the pointer (a press or a hover in the surround beside the view reaches
// nothing; a press that began on the view is followed there, clamped to its edge), Escape
// (and a phone's back key) is Key::Escape, F11 asks for full screen, closing the window
// asks to quit, and losing the focus ends a press.
// Only reads the event, so it is testable with hand-made events and no window.
#pragma once

#include <SDL_events.h>

#include <cstdint>

#include "platform/engine.h"

namespace eng::desktop {

enum class WindowAction { None, Quit, ToggleFullscreen };

// What a pointer position needs: the window's size in the units of its events and the
// reference resolution whose view is fitted into it.
struct PointerView {
    Vec2 windowSize;
    Vec2 reference{1280, 720};
};

class EventInput {
public:
    WindowAction apply(const SDL_Event& event, Input& input, const PointerView& view);

private:
    static bool onView(Vec2 windowPoint, const PointerView& view);
    void movePointer(Vec2 windowPoint, Input& input, const PointerView& view);
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;  // the finger that holds the pointer
};

}  // namespace eng::desktop
