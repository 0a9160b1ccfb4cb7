// Decoding of picture files and bytes (PNG, JPEG, SVG, ... as SDL2_image reads them) into
// straight RGBA, rows from the top (or a premultiplied Bitmap for SVG rasters).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/render/bitmap.h"

namespace eng {

class BandPool;

struct DecodedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // straight (not premultiplied), width * height * 4
};

bool decodeImageFile(const std::string& path, DecodedImage& out, std::string* error = nullptr);
bool decodeImageBytes(const void* data, size_t size, DecodedImage& out, std::string* error = nullptr);
// Downloaded picture bytes into a sprite made at run time (what a backend's decodeImage does).
bool decodeImageToSprite(const std::string& bytes, SpriteInfo& out);
// Rasterises an SVG file `width` pixels wide, keeping its aspect ratio (0: its own size).
bool rasteriseSvgFile(const std::string& path, int width, DecodedImage& out, std::string* error = nullptr);
// The same, premultiplied straight into a picture for drawing (one full-size copy fewer);
// with `strips`, a large one is drawn in strips on its threads (svg_strips.h).
bool rasteriseSvgFile(const std::string& path, int width, Bitmap& out, std::string* error = nullptr,
                      BandPool* strips = nullptr);

// The SVG file's text; false (and `error`) when it cannot be read or is plainly not an SVG
// document.
bool readSvgText(const std::string& path, std::string& text, std::string* error = nullptr);
// Rasterises SVG text (read from `path`, which names it in errors) as rasteriseSvgFile does.
bool rasteriseSvgText(const std::string& text, const std::string& path, int width, Bitmap& out,
                      std::string* error = nullptr, BandPool* strips = nullptr);
// Names the rasteriser (SDL_image's version and how this code cuts strips): a raster kept
// from another version is made again. `inStrips`: made with strip threads.
uint64_t svgRasteriserVersion(bool inStrips);

// True for file names ending in ".svg" (any case).
bool isSvgPath(const std::string& path);

}  // namespace eng
