// Strings rendered by SDL2_ttf into white pictures (the text's coverage in alpha), cached
// by text, size, wrap width and alignment. Sizes are pixels per em.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "platform/parts.h"
#include "platform/render/bitmap.h"

struct _TTF_Font;

namespace eng {

class TextCache {
public:
    using Logger = std::function<void(const std::string&)>;
    explicit TextCache(Logger log = {});
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // `wrapWidth` > 0 breaks lines at spaces to fit that many pixels; lines are aligned
    // within the widest. Null for an empty text or when no font is available.
    const Bitmap* get(const std::string& text, int pixelSize, int wrapWidth, TextAlign align);
    void endFrame();  // drops strings that have not been drawn for a while

    // The font is looked for on the first text; a missing font is reported once.
    bool hasFont();
    const std::string& fontPath() const { return fontPath_; }
    size_t cachedCount() const { return entries_.size(); }

private:
    struct Entry {
        Bitmap bitmap;
        bool failed = false;
        uint64_t lastUsed = 0;
    };
    _TTF_Font* font(int pixelSize);
    void report(const std::string& message);
    bool ready();

    Logger log_;
    std::string fontPath_;
    bool looked_ = false, ttfReady_ = false;
    std::map<int, _TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, int, TextAlign>, Entry> entries_;
    uint64_t frame_ = 1;
};

}  // namespace eng
