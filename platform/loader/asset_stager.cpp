#include "platform/loader/asset_stager.h"

#include <algorithm>
#include <cctype>

#include "platform/limits.h"
#include "platform/loader/file_bytes.h"
#include "platform/loader/file_names.h"
#include "platform/loader/picture_size.h"

namespace eng {

AssetStager::AssetStager(std::string sceneDir, const Assets& existing)
    : sceneDir_(std::move(sceneDir)), existing_(existing),
      spriteBase_(existing.sprites().size()), soundBase_(existing.sounds().size()) {}

void AssetStager::setPictureSettings(const std::string& name, PictureSettings settings) {
    settings_[normalFileName(name)] = settings;
}

// The normalised name (the asset's key) and the full file path, checked to be a regular file.
std::optional<std::string> AssetStager::resolve(const std::string& name, std::string& key, std::string& error) {
    if (name.empty()) {
        error = "empty file name";
        return std::nullopt;
    }
    if (name.front() == '/') {
        error = "'" + name + "' must be relative to the scene folder";
        return std::nullopt;
    }
    key = normalFileName(name);
    std::string full = joinFileName(sceneDir_, name);
    if (!listing_.isRegularFile(full)) {
        error = notAFileProblem(full, fileStatus(full).kind);
        return std::nullopt;
    }
    return full;
}

std::vector<std::string> AssetStager::files() const {
    std::vector<std::string> out;
    for (const SpriteInfo& s : sprites_) out.push_back(s.file);
    for (const SoundInfo& s : sounds_) out.push_back(s.file);
    return out;
}

std::optional<Sprite> AssetStager::picture(const std::string& name, std::string& error) {
    // A scene names most pictures several times: once found, a name is not looked at again.
    if (const auto it = spriteNames_.find(name); it != spriteNames_.end()) return Sprite{it->second};
    std::string key;
    const auto file = resolve(name, key, error);
    if (!file) return std::nullopt;
    if (const auto it = spriteIds_.find(key); it != spriteIds_.end()) {
        spriteNames_.emplace(name, it->second);
        return Sprite{it->second};
    }
    if (const Sprite known = existing_.findSprite(key); known.valid()) return known;
    const auto size = readPictureSize(*file, error);
    if (!size) {
        error = "'" + *file + "': " + error;
        return std::nullopt;
    }
    // The picture is decoded or rasterised at about this size when drawn.
    if (size->width > kMaxPictureSide || size->height > kMaxPictureSide) {
        error = "'" + *file + "': " + std::to_string(size->width) + "x" + std::to_string(size->height) +
                " pixels is larger than the limit of " + std::to_string(kMaxPictureSide) + " pixels a side";
        return std::nullopt;
    }
    SpriteInfo info;
    info.name = key;
    info.file = *file;
    info.pixelWidth = size->width;
    info.pixelHeight = size->height;
    if (const auto it = settings_.find(key); it != settings_.end()) {
        info.pixelsPerUnit = it->second.pixelsPerUnit;
        info.pivot = it->second.pivot;
    }
    const int id = static_cast<int>(spriteBase_ + sprites_.size());
    sprites_.push_back(std::move(info));
    spriteIds_[key] = id;
    spriteNames_.emplace(name, id);
    return Sprite{id};
}

std::optional<Sound> AssetStager::sound(const std::string& name, std::string& error) {
    if (const auto it = soundNames_.find(name); it != soundNames_.end()) return Sound{it->second};
    std::string key;
    const auto file = resolve(name, key, error);
    if (!file) return std::nullopt;
    std::string ext = fileExtension(key);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext != ".wav" && ext != ".ogg" && ext != ".mp3") {
        error = "unsupported sound format '" + key + "' (expected .mp3, .ogg or .wav)";
        return std::nullopt;
    }
    if (const auto it = soundIds_.find(key); it != soundIds_.end()) {
        soundNames_.emplace(name, it->second);
        return Sound{it->second};
    }
    if (const Sound known = existing_.findSound(key); known.valid()) return known;
    const int id = static_cast<int>(soundBase_ + sounds_.size());
    sounds_.push_back({key, *file});
    soundIds_[key] = id;
    soundNames_.emplace(name, id);
    return Sound{id};
}

const SpriteInfo* AssetStager::spriteInfo(Sprite s) const {
    if (s.id >= static_cast<int>(spriteBase_) && s.id < static_cast<int>(spriteBase_ + sprites_.size()))
        return &sprites_[s.id - spriteBase_];
    return existing_.sprite(s);
}

void AssetStager::commit(Assets& assets) {
    for (auto& s : sprites_) assets.addSprite(std::move(s));
    for (auto& s : sounds_) assets.addSound(std::move(s));
    sprites_.clear();
    sounds_.clear();
}

std::string AssetStager::textProblem(const std::string& key) const {
    if (key.empty()) return {};
    const auto en = texts_.find(kFallbackLanguage);
    if (en != texts_.end() && en->second.contains(key)) return {};
    if (builtinTexts().contains(key)) return {};
    return "no text '" + key + "' in lang/en.json";
}

}  // namespace eng
