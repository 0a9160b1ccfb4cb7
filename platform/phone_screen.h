// The phone held sideways, as the phone flavour and a phone's page treat their screens: the
// 16:9 picture fitted to a screen 390 CSS px high (a desktop window of the phone flavour is
// taken for one). What a finger and the eyes need there, in the picture's reference pixels:
// a finger's target of 48 CSS px, and a digit 12 CSS px high (0.729 em of DejaVu Sans, the
// font every build draws texts with: an em of 16.5 CSS px).
#pragma once

#include "platform/draw_list.h"

namespace eng {

inline constexpr float kPhoneScreenCss = 390;
inline constexpr float kFingerCss = 48;
inline constexpr float kReadableDigitCss = 12;
inline constexpr float kDigitPerEm = 0.729f;  // DejaVu Sans: 1493 of 2048 units

inline float phonePixels(float css, const Camera& camera) {
    return css * camera.referenceResolution.y / kPhoneScreenCss;
}
inline float phoneFingerPixels(const Camera& camera) { return phonePixels(kFingerCss, camera); }
inline float phoneSmallestFontPixels(const Camera& camera) {
    return phonePixels(kReadableDigitCss / kDigitPerEm, camera);
}

// The font size a text is drawn at with a smallest size of `floor` (both in world units):
// a smaller text grows to it, by at most twice its size, so that a text shrinking with its
// panel (a pop-up scaling in) still shrinks with it.
inline float flooredFontSize(float size, float floor) {
    if (size >= floor) return size;
    return size * 2 < floor ? size * 2 : floor;
}

}  // namespace eng
