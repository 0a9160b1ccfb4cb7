#include "platform/sdl/event_input.h"

#include <SDL_keyboard.h>
#include <SDL_mouse.h>
#include <SDL_touch.h>

#include "platform/sdl/letterbox.h"

namespace eng::desktop {

bool EventInput::onView(Vec2 windowPoint, const PointerView& view) {
    return insideView(windowPoint, fitView(view.windowSize, view.reference));
}

void EventInput::movePointer(Vec2 windowPoint, Input& input, const PointerView& view) {
    const ViewBox box = fitView(view.windowSize, view.reference);
    if (const auto ref = windowToReference(windowPoint, box, view.reference)) input.setPointer(*ref);
}

WindowAction EventInput::apply(const SDL_Event& event, Input& input, const PointerView& view) {
    switch (event.type) {
        case SDL_QUIT:
            return WindowAction::Quit;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return WindowAction::Quit;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && input.pointerHeld()) {
                // The release would go to another window: end the press here, so no drag sticks.
                fingerDown_ = false;
                input.releasePointer();
            }
            return WindowAction::None;
        case SDL_KEYDOWN:
            if (event.key.repeat) return WindowAction::None;
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                input.pressKey(Key::Escape);
            } else if (event.key.keysym.sym == SDLK_F11) {
                input.pressKey(Key::F11);
                return WindowAction::ToggleFullscreen;
            }
            return WindowAction::None;
        // Touch arrives as fingers; SDL's mouse copies of touches are skipped so a tap
        // does not press twice.
        // The surround beside the view is no part of the game: a press begins only on the
        // view, and the pointer follows into the surround only a press that began on it.
        case SDL_MOUSEMOTION: {
            const Vec2 at{float(event.motion.x), float(event.motion.y)};
            if (event.motion.which != SDL_TOUCH_MOUSEID && (input.pointerHeld() || onView(at, view)))
                movePointer(at, input, view);
            return WindowAction::None;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return WindowAction::None;
            const Vec2 at{float(b.x), float(b.y)};
            if (!input.pointerHeld() && !onView(at, view)) return WindowAction::None;
            movePointer(at, input, view);
            if (event.type == SDL_MOUSEBUTTONDOWN && !input.pointerHeld()) input.pressPointer();
            else if (event.type == SDL_MOUSEBUTTONUP && input.pointerHeld()) input.releasePointer();
            return WindowAction::None;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            // Finger positions are 0..1 of the window.
            const Vec2 at{f.x * view.windowSize.x, f.y * view.windowSize.y};
            if (event.type == SDL_FINGERDOWN && !fingerDown_ && !input.pointerHeld()) {
                if (!onView(at, view)) return WindowAction::None;  // a touch on the surround
                fingerDown_ = true;
                finger_ = f.fingerId;
            } else if (!fingerDown_ || f.fingerId != finger_) {
                return WindowAction::None;  // only the first finger steers the pointer
            }
            movePointer(at, input, view);
            if (event.type == SDL_FINGERDOWN) {
                input.pressPointer();
            } else if (event.type == SDL_FINGERUP) {
                fingerDown_ = false;
                if (input.pointerHeld()) input.releasePointer();
            }
            return WindowAction::None;
        }
        default:
            return WindowAction::None;
    }
}

}  // namespace eng::desktop
