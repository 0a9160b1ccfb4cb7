#include "platform/sdl/cursor_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace eng::desktop {

CursorCache::~CursorCache() {
    for (auto& [key, cursor] : cursors_)
        if (cursor) SDL_FreeCursor(cursor);
}

SDL_Cursor* CursorCache::get(Sprite sprite, Vec2 hotSpot, const Assets& assets, PictureCache& pictures) {
    const SpriteInfo* info = assets.sprite(sprite);
    if (!info) return nullptr;
    const auto key = std::make_tuple(sprite.id, int(std::lround(hotSpot.x)), int(std::lround(hotSpot.y)));
    if (const auto it = cursors_.find(key); it != cursors_.end()) return it->second;

    SDL_Cursor*& cursor = cursors_[key];
    const Bitmap* picture = pictures.get(assets, sprite, float(info->pixelWidth), float(info->pixelHeight));
    if (!picture || picture->empty()) {
        if (log_) log_("cursor: no picture for " + info->name);
        return nullptr;
    }
    std::vector<uint8_t> rgba = picture->toStraightRgba();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), picture->width, picture->height, 32,
                                                              picture->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        // SDL refuses a hot spot outside the picture.
        const int x = std::clamp(std::get<1>(key), 0, picture->width - 1);
        const int y = std::clamp(std::get<2>(key), 0, picture->height - 1);
        cursor = SDL_CreateColorCursor(surface, x, y);
        SDL_FreeSurface(surface);
    }
    if (!cursor && log_) log_("cursor: cannot make a cursor of " + info->name + ": " + SDL_GetError());
    return cursor;
}

}  // namespace eng::desktop
