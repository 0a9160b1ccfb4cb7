#include "platform/web/picture_size.h"

#include <cstdint>

namespace eng::web {
namespace {

uint32_t be16(std::string_view b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 8) | uint8_t(b[at + 1]);
}
uint32_t be32(std::string_view b, size_t at) { return (be16(b, at) << 16) | be16(b, at + 2); }
uint32_t le16(std::string_view b, size_t at) {
    return uint8_t(b[at]) | (uint32_t(uint8_t(b[at + 1])) << 8);
}
uint32_t le24(std::string_view b, size_t at) { return le16(b, at) | (uint32_t(uint8_t(b[at + 2])) << 16); }

std::optional<PictureSize> sized(uint32_t w, uint32_t h, const char* mime) {
    if (w == 0 || h == 0 || w > 65535 || h > 65535) return std::nullopt;
    return PictureSize{int(w), int(h), mime};
}

std::optional<PictureSize> png(std::string_view b) {
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    if (b.size() < 24 || b.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8) ||
        b.substr(12, 4) != "IHDR")
        return std::nullopt;
    return sized(be32(b, 16), be32(b, 20), "image/png");
}

std::optional<PictureSize> jpeg(std::string_view b) {
    if (b.size() < 4 || uint8_t(b[0]) != 0xFF || uint8_t(b[1]) != 0xD8) return std::nullopt;
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (uint8_t(b[at]) != 0xFF) return std::nullopt;
        const uint8_t marker = uint8_t(b[at + 1]);
        if (marker == 0xFF) { ++at; continue; }  // fill byte
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { at += 2; continue; }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // no frame header before the data
        const uint32_t length = be16(b, at + 2);
        if (length < 2) return std::nullopt;
        // Start-of-frame markers C0..CF, except DHT (C4), JPG (C8) and DAC (CC).
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size()) return std::nullopt;
            return sized(be16(b, at + 7), be16(b, at + 5), "image/jpeg");
        }
        at += 2 + length;
    }
    return std::nullopt;
}

std::optional<PictureSize> gif(std::string_view b) {
    if (b.size() < 10 || (b.substr(0, 6) != "GIF87a" && b.substr(0, 6) != "GIF89a")) return std::nullopt;
    return sized(le16(b, 6), le16(b, 8), "image/gif");
}

std::optional<PictureSize> webp(std::string_view b) {
    if (b.size() < 30 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WEBP") return std::nullopt;
    const std::string_view chunk = b.substr(12, 4);
    if (chunk == "VP8 ") {
        // Key frame: 3 bytes of frame tag, start code 9D 01 2A, then 14-bit sizes.
        if (uint8_t(b[23]) != 0x9D || uint8_t(b[24]) != 0x01 || uint8_t(b[25]) != 0x2A) return std::nullopt;
        return sized(le16(b, 26) & 0x3FFF, le16(b, 28) & 0x3FFF, "image/webp");
    }
    if (chunk == "VP8L") {
        if (uint8_t(b[20]) != 0x2F) return std::nullopt;
        const uint32_t bits = uint8_t(b[21]) | (uint32_t(uint8_t(b[22])) << 8) |
                              (uint32_t(uint8_t(b[23])) << 16) | (uint32_t(uint8_t(b[24])) << 24);
        return sized((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1, "image/webp");
    }
    if (chunk == "VP8X") return sized(le24(b, 24) + 1, le24(b, 27) + 1, "image/webp");
    return std::nullopt;
}

}  // namespace

std::optional<PictureSize> readPictureSize(std::string_view bytes) {
    if (auto s = png(bytes)) return s;
    if (auto s = jpeg(bytes)) return s;
    if (auto s = gif(bytes)) return s;
    return webp(bytes);
}

}  // namespace eng::web
