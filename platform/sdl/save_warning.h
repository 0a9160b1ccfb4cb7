// The desktop's warning, before the game's scene loads, that the data folder cannot hold the
// save file. The dialog is drawn in the game's window by the engine itself, on a small scene
// of its own (so it needs no desktop dialog service and no fonts beyond the game's): a title,
// the folder and the reason, and two buttons. "Play without saving" (or Return) goes on,
// "Quit" (or Escape, or closing the window) does not. Its texts are the game's (ui.save.*)
// in the language the game starts in, from the tables read before the scene (DesktopOptions).
#pragma once

#include <string>

namespace eng {
class DesktopBackend;
class Engine;
class Texts;
}  // namespace eng

namespace eng::desktop {

// The dialog's message for the reason the folder cannot be used (which names the folder), in
// the language of `texts` (English without one).
std::string noSaveMessage(const std::string& reason, const Texts* texts = nullptr);

// Shows the dialog in `backend`'s window and runs it until the player answers: true to play
// on. The backend is attached to the dialog's own engine meanwhile and to `game` afterwards.
// Where the dialog's parts are, in reference-resolution pixels (1280 x 720, origin at the
// bottom left), for tests that click them: the centres of the two buttons.
bool askToPlayWithoutSaving(DesktopBackend& backend, Engine& game, const std::string& message);
inline constexpr float kPlayButtonX = 640 + 195, kQuitButtonX = 640 - 195, kButtonY = 360 - 115;

// The dialog's texts and the boxes they are drawn in, in reference pixels (so that a test can
// hold every language's texts inside them).
struct WarningText {
    const char* key;
    float fontSize, width, height;
};
inline constexpr WarningText kWarningTitle{"ui.save.title", 38, 740, 56};
inline constexpr WarningText kWarningMessage{"ui.save.message", 22, 740, 140};
// A button's label may take two lines (the longer languages' "Play without saving").
inline constexpr WarningText kWarningPlay{"ui.save.play", 26, 340, 64};
inline constexpr WarningText kWarningQuit{"ui.save.quit", 26, 340, 64};

}  // namespace eng::desktop
