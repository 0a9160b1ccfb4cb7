// The dialog service: dialogs with one to three buttons, each with a label and an action,
// drawn in the game on every platform. The dialog object's children, found by name: a
// full-screen "blocker" (a collider drawn above the game, so presses never reach what lies
// below), the texts "title" and "message", and the buttons "accept", "neutral" and
// "decline", each with a text child "label" and a NativeDialog_Button. A button whose label
// is empty is not shown at all. Titles, messages and labels are text keys (platform/texts.h),
// shown in the language of the moment; a string that no table has is shown as it is.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/field_table.h"

struct DialogButton {
    std::string label;  // a text key
    std::function<void()> action;  // may be empty: the button only closes the dialog
};

class NativeDialog : public eng::Component {
    ENG_COMPONENT(NativeDialog)
public:
    // A one-button information dialog.
    void ShowInfo(const std::string& title, const std::string& message, DialogButton ok);
    // A two-button dialog: accept and decline (the neutral place stays empty).
    void ShowConfirm(const std::string& title, const std::string& message, DialogButton accept, DialogButton decline);
    // A three-button dialog: accept, neutral, decline.
    void ShowChoice(const std::string& title, const std::string& message, DialogButton accept,
                    DialogButton neutral, DialogButton decline);
    bool IsOpen() const;
    // Closes the dialog, then runs the button's action (so an action may open another dialog).
    void Press(int index);

private:
    void show(const std::string& title, const std::string& message, std::vector<DialogButton> buttons);
    std::vector<DialogButton> buttons_;
};

class NativeDialog_Button : public eng::Component {
    ENG_COMPONENT(NativeDialog_Button)
public:
    int index = 0;  // 0 accept, 1 neutral, 2 decline
    void onPointerDown(const eng::PointerEvent&) override;
    void onPointerUp(const eng::PointerEvent&) override;

private:
    bool pressed_ = false;
};
