// Bounds on the sizes that scene data or the game can turn into memory or work, so that no
// input makes the engine allocate or compute without bound. The loader refuses scene data
// beyond them, naming the object; what arrives at run time is cut to them with a debug line;
// the renderer refuses to draw beyond them rather than abort.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace eng {

// A text part's text, in UTF-8 bytes (a long dialog is a few hundred).
inline constexpr size_t kMaxTextBytes = 4096;
// A picture file's width or height, in pixels.
inline constexpr int kMaxPictureSide = 8192;
// The scene's reference resolution, width or height, in pixels (headless frames are drawn at it).
inline constexpr int kMaxReferenceSide = 8192;
// A scene's objects, templates among them, once its included files are put in place of their
// entries (a file included twice counts twice); the bundled game has under a thousand.
inline constexpr uint64_t kMaxSceneObjects = 100000;
// The bytes of a scene's included files, each counted as often as it is included: bounds the
// text that the loader reads into objects (the bundled game's are about 200 KB).
inline constexpr uint64_t kMaxIncludedBytes = uint64_t(64) << 20;
// Particles in one burst, and alive at once in one particle system.
inline constexpr int kMaxParticleBurst = 10000;
inline constexpr int kMaxLiveParticles = 100000;
// A frame the software renderer draws: each side, and pixels in all (an 8K frame fits).
inline constexpr int kMaxFrameSide = 16384;
inline constexpr int64_t kMaxFramePixels = int64_t(8192) * 8192;

// The longest prefix of `s` of at most `maxBytes` bytes that does not split a UTF-8 sequence.
inline std::string_view utf8Prefix(std::string_view s, size_t maxBytes) {
    if (s.size() <= maxBytes) return s;
    size_t end = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut sequence.
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    return s.substr(0, end);
}

}  // namespace eng
