#include "platform/render/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/render/font_locator.h"

namespace eng {

namespace {
constexpr int kMaxPixelSize = 512;
constexpr uint64_t kUnusedFrames = 300;
}  // namespace

TextCache::TextCache(Logger log) : log_(std::move(log)) {}

bool TextCache::ready() {
    if (looked_) return ttfReady_;
    looked_ = true;
    std::string error;
    fontPath_ = findFontFile(&error);
    if (fontPath_.empty()) {
        report(error);
        return false;
    }
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) report(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    return ttfReady_;
}

bool TextCache::hasFont() { return ready(); }

TextCache::~TextCache() {
    for (auto& [size, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

void TextCache::report(const std::string& message) {
    if (log_) log_(message);
    else std::fprintf(stderr, "render: %s\n", message.c_str());
}

TTF_Font* TextCache::font(int pixelSize) {
    auto [it, added] = fonts_.try_emplace(pixelSize, nullptr);
    if (added) {
        it->second = TTF_OpenFont(fontPath_.c_str(), pixelSize);
        if (!it->second) report("cannot open the font " + fontPath_ + ": " + TTF_GetError());
    }
    return it->second;
}

const Bitmap* TextCache::get(const std::string& text, int pixelSize, int wrapWidth, TextAlign align) {
    if (text.empty() || pixelSize < 1 || !ready()) return nullptr;
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    wrapWidth = std::max(wrapWidth, 0);
    auto [it, added] = entries_.try_emplace({text, pixelSize, wrapWidth, align});
    Entry& e = it->second;
    e.lastUsed = frame_;
    if (!added) return e.failed ? nullptr : &e.bitmap;

    TTF_Font* f = font(pixelSize);
    SDL_Surface* surface = nullptr;
    if (f) {
        TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER);
        surface = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                 uint32_t(wrapWidth));
    }
    SDL_Surface* rgba = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (!rgba) {
        e.failed = true;
        if (f) report("cannot render the text \"" + text + "\": " + TTF_GetError());
        return nullptr;
    }
    std::vector<uint8_t> bytes(size_t(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&bytes[size_t(y) * rgba->w * 4], static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                    size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    e.bitmap = Bitmap::fromStraightRgba(bytes.data(), rgba->w, rgba->h);
    SDL_FreeSurface(rgba);
    return &e.bitmap;
}

void TextCache::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    std::erase_if(entries_, [this](const auto& kv) { return frame_ - kv.second.lastUsed >= kUnusedFrames; });
}

}  // namespace eng
