// The desktop window: an SDL window and renderer, and one streaming texture that takes
// each frame's pixels from the software renderer and is shown in the letter-box; beside it
// the surround's bands (render/surround.h), each a small texture stretched smoothly over
// its bar.
#pragma once

#include <string>
#include <vector>

#include "platform/render/bitmap.h"
#include "platform/render/surround.h"
#include "platform/sdl/letterbox.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;

namespace eng::desktop {

struct WindowOptions {
    std::string title = "Escape Room";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Needs SDL's video part initialised; false (and `error`) when no window can be made.
    bool open(const WindowOptions& options, std::string* error = nullptr);
    bool isOpen() const { return window_ != nullptr; }

    // The window's size in the units of mouse events, and its drawable size in pixels
    // (larger on a high-density screen).
    Vec2 windowSize() const;
    Vec2 outputSize() const;
    bool minimised() const;

    // Shows `frame` stretched over `box` (in output pixels), the surround's bands under it
    // and black wherever neither reaches.
    void show(const Bitmap& frame, const ViewBox& box, const std::vector<SurroundBand>& surround = {});
    void toggleFullscreen();
    void resize(int width, int height);
    bool fullscreen() const;
    void setCursor(SDL_Cursor* cursor);
    void setTitle(const std::string& title);

    // The window's pixels as read back after the last show (RGBA bytes, rows from the
    // top); empty when the renderer cannot read back. For window tests.
    Bitmap readBack() const;

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
    struct BandTexture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    std::vector<BandTexture> bandTextures_;  // one per band shown, kept while their sizes stay
};

}  // namespace eng::desktop
