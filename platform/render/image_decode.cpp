#include "platform/render/image_decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/limits.h"
#include "platform/render/svg_strips.h"

namespace eng {

namespace {

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// Takes ownership of `surface`; the picture as RGBA32 (owned by the caller), or null.
SDL_Surface* checkedRgba(SDL_Surface* surface, std::string* error, const std::string& what) {
    if (!surface) {
        setError(error, "cannot decode " + what + ": " + SDL_GetError());
        return nullptr;
    }
    // Scene data is bounded when it loads; a downloaded picture (or a file changed since) is
    // held to the same bound before it is copied twice more.
    if (surface->w > kMaxPictureSide || surface->h > kMaxPictureSide) {
        setError(error, "cannot use " + what + ": " + std::to_string(surface->w) + "x" + std::to_string(surface->h) +
                            " pixels is larger than the limit of " + std::to_string(kMaxPictureSide) + " pixels a side");
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // SVG rasters (and some PNGs) come as RGBA already: a full-screen picture's conversion
    // would only copy its 3.6 MB once more.
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) setError(error, "cannot convert " + what + ": " + SDL_GetError());
    return rgba;
}

// Takes ownership of `surface`.
bool fromSurface(SDL_Surface* surface, DecodedImage& out, std::string* error, const std::string& what) {
    SDL_Surface* rgba = checkedRgba(surface, error, what);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(size_t(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out.rgba[size_t(y) * rgba->w * 4], src + size_t(y) * rgba->pitch, size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out.width > 0 && out.height > 0;
}

// Takes ownership of `surface`: premultiplied straight from its rows.
bool fromSurface(SDL_Surface* surface, Bitmap& out, std::string* error, const std::string& what) {
    SDL_Surface* rgba = checkedRgba(surface, error, what);
    if (!rgba) return false;
    SDL_LockSurface(rgba);
    out = Bitmap::fromStraightRgba(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, size_t(rgba->pitch));
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return !out.empty();
}

// The SVG file's text, or nothing with the error set.
std::optional<std::string> svgText(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        setError(error, "cannot open " + path);
        return std::nullopt;
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // SDL_image keeps a buffer when it cannot parse a file, so what is plainly not a whole
    // SVG document is turned away here.
    if (text.find("<svg") == std::string::npos || text.find("</svg>") == std::string::npos) {
        setError(error, "cannot decode " + path + ": not an SVG document");
        return std::nullopt;
    }
    return text;
}

// The document's raster as SDL_image makes it (any format), or null with the error set.
SDL_Surface* svgSurface(const std::string& text, const std::string& path, int width, std::string* error) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
    SDL_Surface* surface = width > 0 ? IMG_LoadSizedSVG_RW(rw, width, 0) : IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    if (!surface) setError(error, "cannot decode " + path + ": " + SDL_GetError());
    return surface;
}

}  // namespace

bool isSvgPath(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".svg";
}

bool decodeImageFile(const std::string& path, DecodedImage& out, std::string* error) {
    return fromSurface(IMG_Load(path.c_str()), out, error, path);
}

bool decodeImageBytes(const void* data, size_t size, DecodedImage& out, std::string* error) {
    if (!data || size == 0) {
        setError(error, "cannot decode an empty picture");
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    return fromSurface(IMG_Load_RW(rw, 1), out, error, "picture bytes");
}

bool rasteriseSvgFile(const std::string& path, int width, DecodedImage& out, std::string* error) {
    const auto text = svgText(path, error);
    if (!text) return false;
    SDL_Surface* surface = svgSurface(*text, path, width, error);
    return surface && fromSurface(surface, out, error, path);
}

bool rasteriseSvgFile(const std::string& path, int width, Bitmap& out, std::string* error, BandPool* strips) {
    const auto text = svgText(path, error);
    return text && rasteriseSvgText(*text, path, width, out, error, strips);
}

bool readSvgText(const std::string& path, std::string& text, std::string* error) {
    auto read = svgText(path, error);
    if (!read) return false;
    text = std::move(*read);
    return true;
}

bool rasteriseSvgText(const std::string& text, const std::string& path, int width, Bitmap& out, std::string* error,
                      BandPool* strips) {
    if (strips && rasteriseSvgInStrips(text, width, *strips, out)) return true;
    SDL_Surface* surface = svgSurface(text, path, width, error);
    return surface && fromSurface(surface, out, error, path);
}

uint64_t svgRasteriserVersion(bool inStrips) {
    // Raise when the rasters this code makes change (the strip cut, the premultiplying).
    constexpr uint64_t kRevision = 1;
    const SDL_version* image = IMG_Linked_Version();
    uint64_t v = kRevision;
    v = v * 1000 + image->major;
    v = v * 1000 + image->minor;
    v = v * 1000 + image->patch;
    if (inStrips) v = (v * 100 + kSvgStrips) * 1000003 + uint64_t(kMinStripPixels);
    return v;
}

bool decodeImageToSprite(const std::string& bytes, SpriteInfo& out) {
    DecodedImage img;
    if (!decodeImageBytes(bytes.data(), bytes.size(), img)) return false;
    out.file.clear();
    out.pixelWidth = img.width;
    out.pixelHeight = img.height;
    out.rgba = std::move(img.rgba);
    return true;
}

}  // namespace eng
