// Mouse cursors made from the game's pictures, one per picture and hot spot, kept for the
// run. A picture is decoded (or rasterised, for SVG) at its own pixel size by the
// renderer's picture cache. The hot spot is in picture pixels from the top-left corner.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "platform/assets.h"
#include "platform/render/picture_cache.h"

struct SDL_Cursor;

namespace eng::desktop {

class CursorCache {
public:
    using Logger = std::function<void(const std::string&)>;
    explicit CursorCache(Logger log = {}) : log_(std::move(log)) {}
    ~CursorCache();
    CursorCache(const CursorCache&) = delete;
    CursorCache& operator=(const CursorCache&) = delete;

    // The cursor for `sprite`, made on first use; null for no sprite or a picture that
    // cannot become a cursor (reported once), meaning the system's cursor.
    SDL_Cursor* get(Sprite sprite, Vec2 hotSpot, const Assets& assets, PictureCache& pictures);
    size_t size() const { return cursors_.size(); }

private:
    Logger log_;
    std::map<std::tuple<int, int, int>, SDL_Cursor*> cursors_;  // sprite, hot x, hot y
};

}  // namespace eng::desktop
