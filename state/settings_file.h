// The player's settings that are no part of the game's progress, in a small file of their
// own beside the save (the save file's format stays as it is): DATA/N.settings.json, where
// DATA/N.txt is the save. It holds the language chosen in the settings menu:
//
//   {"language": "de"}
//
// A settings file that does not read (not JSON of that form, too large, not a file) is
// ignored, logged by the caller, and replaced at the next choice: it holds one choice that
// the player makes again in two presses, so unlike the save nothing is kept aside.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace save {

struct Settings {
    std::string language;  // a language tag, "" for none chosen (the system's)
};

// folder + "/" + gameName + ".settings.json"
std::string settingsFilePath(std::string_view folder, std::string_view gameName);

// The settings at `path`; none when there is no file or it does not read (why in `problem`,
// empty for a missing file).
std::optional<Settings> readSettings(const std::string& path, std::string* problem = nullptr);
// The file's text for `s`.
std::string settingsText(const Settings& s);
// Replaces the file whole; why it failed, or nothing.
std::optional<std::string> writeSettings(const std::string& path, const Settings& s);

}  // namespace save
