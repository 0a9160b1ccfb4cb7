// The pixel size of a downloaded picture, read from its header. The browser decodes the
// picture itself, later and asynchronously; the engine needs the size at once (bounds,
// drawing), and an answer that is not a picture must be refused at once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng::web {

struct PictureSize {
    int width = 0, height = 0;
    std::string mimeType;  // "image/png", "image/jpeg", "image/gif", "image/webp"
};

// None when the bytes are not a PNG, JPEG, GIF or WebP picture with a readable size.
std::optional<PictureSize> readPictureSize(std::string_view bytes);

}  // namespace eng::web
