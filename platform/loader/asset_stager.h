// Pictures and sounds named by a scene, gathered before anything is added to the engine.
// Each gets the id it will have once the scene is built, so parts and component fields can
// hold it already; a failed load adds nothing.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets.h"
#include "platform/loader/folder_listing.h"
#include "platform/texts.h"

namespace eng {

struct PictureSettings {
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
};

class AssetStager {
public:
    // `sceneDir` is where asset names are resolved; `existing` holds what the engine has already.
    AssetStager(std::string sceneDir, const Assets& existing);

    // Settings of the "pictures" table; must be given before the picture is first named.
    void setPictureSettings(const std::string& name, PictureSettings settings);

    // The sprite for a picture file named relative to the scene folder, or none with `error`.
    std::optional<Sprite> picture(const std::string& name, std::string& error);
    std::optional<Sound> sound(const std::string& name, std::string& error);
    // What a staged sprite will hold (pixel size, pixels per unit, pivot).
    const SpriteInfo* spriteInfo(Sprite s) const;

    // The files of the staged pictures and sounds.
    std::vector<std::string> files() const;

    // Adds the staged pictures and sounds to `assets` (which must still be `existing`).
    void commit(Assets& assets);

    // The scene folder's text tables (read before the scene), which the scene's keys name.
    void setTexts(TextTables tables) { texts_ = std::move(tables); }
    TextTables takeTexts() { return std::move(texts_); }
    // "" when `key` names a text (English or the built-in texts have it), else the problem.
    std::string textProblem(const std::string& key) const;

private:
    std::optional<std::string> resolve(const std::string& name, std::string& key, std::string& error);

    std::string sceneDir_;
    FolderListing listing_;
    const Assets& existing_;
    size_t spriteBase_, soundBase_;
    std::map<std::string, PictureSettings> settings_;
    std::vector<SpriteInfo> sprites_;
    std::vector<SoundInfo> sounds_;
    std::map<std::string, int> spriteIds_, soundIds_;  // by normalised name
    // By the name as written, once staged: the file was found then and is not looked up again.
    std::unordered_map<std::string, int> spriteNames_, soundNames_;
    TextTables texts_;
};

}  // namespace eng
