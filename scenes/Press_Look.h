// The feel of a control the player presses: while a press on it is held, the control (its
// own picture, text and its children's) is tinted; a press let go over it plays its click sound;
// and with a mouse (not on the phone) the hand cursor shows while the pointer is over it.
// A locked thing may also answer a press let go over it with a rattle (a short shake about
// where it stands) and a short caption at the picture's foot.
// It only draws and sounds: the control's own component decides what the press does, and
// sits beside this one on the same object (put Press_Look first, so that its click comes
// before whatever the control starts).
#pragma once

#include <string>
#include <vector>

#include "platform/field_table.h"
#include "platform/tween.h"

class Press_Look : public eng::Component {
    ENG_COMPONENT(Press_Look)
public:
    eng::Vec3 tint{0.72f, 0.72f, 0.72f};  // colour factors while held; (1, 1, 1) for none
    std::string click_sound;              // a sound name; empty for none
    bool hand = true;                     // the hand cursor while the pointer is over it
    bool menu_blocks = false;             // no look while the settings menu is open
    bool rattle = false;                  // a press let go over it shakes it briefly
    eng::TextKey caption;                 // shown briefly when a press is let go over it; empty for none

    void onPointerEnter(const eng::PointerEvent&) override;
    void onPointerExit(const eng::PointerEvent&) override;
    void onPointerDown(const eng::PointerEvent&) override;
    void onPointerUp(const eng::PointerEvent& e) override;
    void onDisable() override;

    bool held() const { return held_; }

private:
    void press_on();
    void press_off();
    void set_cursor(size_t index);
    bool blocked() const;

    struct Tinted {
        eng::GameObject object;
        const eng::Color* colour;  // which of its parts, compared only
        eng::Color was, now;
    };
    std::vector<Tinted> tinted_;
    bool held_ = false;  // apart from the tint: a bare hot spot has nothing to tint and is held all the same
    bool hovered_ = false;
    eng::Tween rattle_;
};
