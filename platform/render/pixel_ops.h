// Per-pixel arithmetic of the rasterizer on premultiplied RGBA pixels packed in uint32_t:
// two channels at a time in the 0x00FF00FF lanes. Internal to platform/render.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/render/bitmap.h"
#include "platform/types.h"

#define ESCAPE_INLINE inline __attribute__((always_inline))

namespace eng::pixel_ops {

constexpr uint32_t kLanes = 0x00FF00FF;  // the R and B bytes (or G and A after >> 8)
constexpr int64_t kOne = 65536;          // 16.16 fixed point

ESCAPE_INLINE uint32_t lerpPixel(uint32_t a, uint32_t b, uint32_t f) {  // f 0..256
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & kLanes) * g + (b & kLanes) * f) >> 8) & kLanes;
    const uint32_t ga = (((a >> 8) & kLanes) * g + ((b >> 8) & kLanes) * f) & ~kLanes;
    return rb | ga;
}

// Source-over for premultiplied pixels: s + d * (1 - sa), with exact rounding of / 255.
ESCAPE_INLINE uint32_t over(uint32_t s, uint32_t d) {
    const uint32_t ia = 255 - (s >> 24);
    if (ia == 0) return s;
    uint32_t rb = (d & kLanes) * ia + 0x00800080;
    rb = ((rb + ((rb >> 8) & kLanes)) >> 8) & kLanes;
    uint32_t ga = ((d >> 8) & kLanes) * ia + 0x00800080;
    ga = (ga + ((ga >> 8) & kLanes)) & ~kLanes;
    return s + (rb | ga);
}

// Tint factors 0..256, premultiplied by the tint's alpha.
struct Tint {
    uint32_t r, g, b, a;
    bool identity() const { return r == 256 && g == 256 && b == 256 && a == 256; }
};

Tint makeTint(Color c) {
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    auto f = [a](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * a * 256)); };
    return {f(c.r), f(c.g), f(c.b), uint32_t(std::lround(a * 256))};
}

ESCAPE_INLINE uint32_t applyTint(uint32_t p, const Tint& t) {
    return packPixel((pixelR(p) * t.r) >> 8, (pixelG(p) * t.g) >> 8, (pixelB(p) * t.b) >> 8,
                     (pixelA(p) * t.a) >> 8);
}

// Texel fetches in 16.16 texel coordinates. The clamped forms serve a span's first and last
// pixels; in between, the "inside" forms skip the clamps.
struct Sampler {
    const uint32_t* px;
    int w, h;
    ESCAPE_INLINE uint32_t nearest(int64_t s, int64_t t) const {
        const int x = int(std::clamp<int64_t>(s >> 16, 0, w - 1));
        const int y = int(std::clamp<int64_t>(t >> 16, 0, h - 1));
        return px[size_t(y) * w + x];
    }
    ESCAPE_INLINE uint32_t nearestInside(int64_t s, int64_t t) const {
        return px[size_t(t >> 16) * w + size_t(s >> 16)];
    }
    ESCAPE_INLINE uint32_t bilinear(int64_t s, int64_t t) const {
        s -= kOne / 2;  // texel centres sit at +0.5
        t -= kOne / 2;
        const int64_t xs = s >> 16, ys = t >> 16;
        const uint32_t fx = uint32_t((s >> 8) & 0xFF), fy = uint32_t((t >> 8) & 0xFF);
        const int x0 = int(std::clamp<int64_t>(xs, 0, w - 1)), x1 = int(std::clamp<int64_t>(xs + 1, 0, w - 1));
        const int y0 = int(std::clamp<int64_t>(ys, 0, h - 1)), y1 = int(std::clamp<int64_t>(ys + 1, 0, h - 1));
        const uint32_t* r0 = px + size_t(y0) * w;
        const uint32_t* r1 = px + size_t(y1) * w;
        return lerpPixel(lerpPixel(r0[x0], r0[x1], fx), lerpPixel(r1[x0], r1[x1], fx), fy);
    }
    ESCAPE_INLINE uint32_t bilinearInside(int64_t s, int64_t t) const {
        s -= kOne / 2;
        t -= kOne / 2;
        const uint32_t fx = uint32_t((s >> 8) & 0xFF), fy = uint32_t((t >> 8) & 0xFF);
        const uint32_t* r0 = px + size_t(t >> 16) * w + size_t(s >> 16);
        const uint32_t* r1 = r0 + w;
        return lerpPixel(lerpPixel(r0[0], r0[1], fx), lerpPixel(r1[0], r1[1], fx), fy);
    }
};

}  // namespace eng::pixel_ops
