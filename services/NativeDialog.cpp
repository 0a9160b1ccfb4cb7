#include "services/NativeDialog.h"

#include "platform/engine.h"

namespace {
const char* const kButtonNames[3] = {"accept", "neutral", "decline"};

}  // namespace

const eng::ComponentType& NativeDialog::Type() {
    static const eng::ComponentType t = eng::describe<NativeDialog>("NativeDialog")
        .about("The dialog service: dialogs of one to three buttons drawn in the game; children \"blocker\", \"title\", \"message\", \"accept\", \"neutral\", \"decline\".");
    return t;
}

const eng::ComponentType& NativeDialog_Button::Type() {
    static const eng::ComponentType t =
        eng::describe<NativeDialog_Button>("NativeDialog_Button")
        .about("A button of a dialog.").field("index", &NativeDialog_Button::index, "which button: 0 accept, 1 neutral, 2 decline");
    return t;
}

void NativeDialog::ShowInfo(const std::string& title, const std::string& message, DialogButton ok) {
    show(title, message, {std::move(ok)});
}

void NativeDialog::ShowConfirm(const std::string& title, const std::string& message, DialogButton accept,
                               DialogButton decline) {
    show(title, message, {std::move(accept), {"", {}}, std::move(decline)});
}

void NativeDialog::ShowChoice(const std::string& title, const std::string& message, DialogButton accept,
                              DialogButton neutral, DialogButton decline) {
    show(title, message, {std::move(accept), std::move(neutral), std::move(decline)});
}

void NativeDialog::show(const std::string& title, const std::string& message, std::vector<DialogButton> buttons) {
    eng::GameObject self = gameObject();
    buttons_ = std::move(buttons);
    eng::Engine& e = engine();
    e.showText(self.find("title"), title);
    e.showText(self.find("message"), message);
    for (int i = 0; i < 3; ++i) {
        eng::GameObject b = self.find(kButtonNames[i]);
        const bool shown = i < static_cast<int>(buttons_.size()) && !buttons_[i].label.empty();
        b.setActive(shown);
        if (shown) e.showText(b.find("label"), buttons_[i].label);
    }
    self.setActive(true);
    e.log().write("dialog: " + e.texts().resolve(title));
}

bool NativeDialog::IsOpen() const { return gameObject().activeSelf(); }

void NativeDialog::Press(int index) {
    if (!IsOpen() || index < 0 || index >= static_cast<int>(buttons_.size())) return;
    std::function<void()> action = buttons_[index].action;
    engine().log().write("dialog button: " + engine().texts().resolve(buttons_[index].label));
    gameObject().setActive(false);
    if (action) action();
}

void NativeDialog_Button::onPointerDown(const eng::PointerEvent&) { pressed_ = true; }

void NativeDialog_Button::onPointerUp(const eng::PointerEvent& e) {
    if (!pressed_) return;
    pressed_ = false;
    // Only a release over the button counts, as with any dialog button.
    if (!gameObject().colliderBounds().contains(e.world.xy())) return;
    for (eng::GameObject p = gameObject().parent(); p; p = p.parent())
        if (auto* d = p.get<NativeDialog>()) {
            d->Press(index);
            return;
        }
}
