// PNG files for screenshots: written from and read back into premultiplied bitmaps.
#pragma once

#include <string>

#include "platform/render/bitmap.h"

namespace eng {

bool writePng(const std::string& path, const Bitmap& bitmap, std::string* error = nullptr);
// Reads any PNG as RGBA; false (and `error`) when the file is missing or not a PNG.
bool readPng(const std::string& path, Bitmap& out, std::string* error = nullptr);

}  // namespace eng
