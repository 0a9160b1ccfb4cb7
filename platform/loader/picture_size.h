// The pixel size of a picture file, read from its header only: the IHDR chunk of a PNG, the
// width and height (or viewBox) of an SVG's root element.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct PictureSize {
    int width = 0, height = 0;
};

// By file extension (.png or .svg, any case). On failure `error` says why.
std::optional<PictureSize> readPictureSize(const std::string& file, std::string& error);

// From the first bytes of a PNG file (at least 24).
std::optional<PictureSize> pngSize(std::string_view head, std::string& error);
// From the beginning of an SVG document, up to and including its root element's start tag.
std::optional<PictureSize> svgSize(std::string_view head, std::string& error);

}  // namespace eng
