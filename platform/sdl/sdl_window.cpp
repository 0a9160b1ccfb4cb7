#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <cmath>

namespace eng::desktop {

SdlWindow::~SdlWindow() {
    for (const BandTexture& b : bandTextures_)
        if (b.texture) SDL_DestroyTexture(b.texture);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

bool SdlWindow::open(const WindowOptions& options, std::string* error) {
    // The frame is drawn on the CPU at the window's own size, so a GPU would only copy it:
    // the window surface does that without loading a GL driver (which costs about 90 MB
    // and a tenth of a second at start). The environment may still choose otherwise.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width > 0 ? options.width : 1280, options.height > 0 ? options.height : 720,
                               flags);
    if (!window_) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        if (error) *error = std::string("cannot draw into the window: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    return true;
}

Vec2 SdlWindow::windowSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return {float(w), float(h)};
}

Vec2 SdlWindow::outputSize() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {float(w), float(h)};
}

bool SdlWindow::minimised() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED); }

void SdlWindow::show(const Bitmap& frame, const ViewBox& box, const std::vector<SurroundBand>& surround) {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (bandTextures_.size() < surround.size()) bandTextures_.resize(surround.size());
    for (size_t i = 0; i < surround.size(); ++i) {
        const Bitmap& cells = surround[i].cells;
        BandTexture& t = bandTextures_[i];
        if (cells.empty()) continue;
        if (!t.texture || t.width != cells.width || t.height != cells.height) {
            if (t.texture) SDL_DestroyTexture(t.texture);
            t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, cells.width,
                                          cells.height);
            t.width = t.texture ? cells.width : 0;
            t.height = t.texture ? cells.height : 0;
            if (t.texture) {
                SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
                // A band is one pixel per cell: stretched smoothly, it reads as a soft surround.
                SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
            }
        }
        if (!t.texture) continue;
        SDL_UpdateTexture(t.texture, nullptr, cells.bytes(), cells.width * 4);
        const OutputBox& p = surround[i].place;
        const SDL_FRect dst{p.x, p.y, p.width, p.height};
        SDL_RenderCopyF(renderer_, t.texture, nullptr, &dst);
    }
    if (!frame.empty() && !box.empty()) {
        if (!texture_ || textureWidth_ != frame.width || textureHeight_ != frame.height) {
            if (texture_) SDL_DestroyTexture(texture_);
            // The frame's bytes are R, G, B, A in memory: SDL's RGBA32 on any byte order.
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frame.width,
                                         frame.height);
            textureWidth_ = texture_ ? frame.width : 0;
            textureHeight_ = texture_ ? frame.height : 0;
            // Premultiplied pixels over the black clear: copying them is the right blend.
            if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        }
        if (texture_) {
            SDL_UpdateTexture(texture_, nullptr, frame.bytes(), frame.width * 4);
            const SDL_FRect dst{box.x, box.y, box.width, box.height};
            SDL_RenderCopyF(renderer_, texture_, nullptr, &dst);
        }
    }
    SDL_RenderPresent(renderer_);
}

bool SdlWindow::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP));
}

void SdlWindow::toggleFullscreen() {
    if (window_) SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::resize(int width, int height) {
    if (window_) SDL_SetWindowSize(window_, width, height);
}

void SdlWindow::setTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void SdlWindow::setCursor(SDL_Cursor* cursor) {
    if (window_) SDL_SetCursor(cursor ? cursor : SDL_GetDefaultCursor());
}

Bitmap SdlWindow::readBack() const {
    const Vec2 size = outputSize();
    Bitmap out(int(size.x), int(size.y));
    if (out.empty() ||
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), out.width * 4) != 0)
        return {};
    return out;
}

}  // namespace eng::desktop
