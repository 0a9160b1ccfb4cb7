#include "platform/render/rasterizer.h"

#include "platform/render/pixel_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

using namespace pixel_ops;

enum class Blend { Copy, Over, TintOver };

// Canvas pixel -> texel coordinates (s right, t down, in texels), in double so that long
// spans stay exact enough: s = sx*px + sy*py + s0, t = tx*px + ty*py + t0.
struct TexelMap {
    double sx, sy, s0, tx, ty, t0;
};

bool makeTexelMap(const Affine2& u, int texW, int texH, TexelMap& m) {
    const double a = u.a, b = u.b, c = u.c, d = u.d;
    const double det = a * d - b * c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
    // Inverse of the unit->pixel map: pixel -> unit (u right, v up).
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    const double itx = -(ia * u.tx + ic * u.ty), ity = -(ib * u.tx + id * u.ty);
    // Unit -> texel: s = u * W, t = (1 - v) * H (texel rows run from the top).
    m = {ia * texW, ic * texW, itx * texW, -ib * texH, -id * texH, (1 - ity) * texH};
    return true;
}

// Narrows [lo, hi) (pixel-centre x positions of one row) to where the texel coordinate
// k * px + c of one axis lies in [0, len).
void axisSpan(double k, double c, int len, double& lo, double& hi) {
    if (std::fabs(k) < 1e-12) {
        if (c >= 0 && c < len) return;  // the whole row
        lo = 1, hi = 0;
        return;
    }
    double p0 = -c / k, p1 = (len - c) / k;
    if (k < 0) std::swap(p0, p1);
    lo = std::max(lo, p0);
    hi = std::min(hi, p1);
}

// Of the pixels i = 0..n-1 of a span whose coordinate is v + i * dv, the ones with the
// coordinate in [lo, hi), narrowed by one pixel at each end against rounding.
void insideRange(int64_t v, int64_t dv, int64_t lo, int64_t hi, int n, int& i0, int& i1) {
    if (dv == 0) {
        if (v < lo || v >= hi) i0 = i1 = 0;
        return;
    }
    double a = double(lo - v) / double(dv), b = double(hi - v) / double(dv);
    if (dv < 0) std::swap(a, b);
    i0 = std::max(i0, int(std::clamp(std::ceil(a) + 1, 0.0, double(n))));
    i1 = std::min(i1, int(std::clamp(std::floor(b) - 1, 0.0, double(n))));
}

// Walks the rows of the quad inside `limit`, calling span(y, x0, x1, s, t, ds, dt) with
// 16.16 texel coordinates of pixel x0's centre and their change per pixel.
template <class Span>
void forEachSpan(const Affine2& unitToPixel, int texW, int texH, PixelRect limit, Span span) {
    TexelMap m;
    if (limit.empty() || !makeTexelMap(unitToPixel, texW, texH, m)) return;
    const int64_t ds = std::llround(m.sx * kOne), dt = std::llround(m.tx * kOne);
    for (int y = limit.y0; y < limit.y1; ++y) {
        const double py = y + 0.5;
        double lo = limit.x0 + 0.5, hi = limit.x1 + 0.5;  // in pixel-centre coordinates
        axisSpan(m.sx, m.sy * py + m.s0, texW, lo, hi);
        axisSpan(m.tx, m.ty * py + m.t0, texH, lo, hi);
        if (!(hi > lo)) continue;
        const int x0 = std::max(limit.x0, int(std::ceil(std::max(lo, -1.0) - 0.5)));
        const int x1 = std::min(limit.x1, int(std::ceil(std::min(hi, limit.x1 + 1.0) - 0.5)));
        if (x1 <= x0) continue;
        const double px = x0 + 0.5;
        const int64_t s = std::llround((m.sx * px + m.sy * py + m.s0) * kOne);
        const int64_t t = std::llround((m.tx * px + m.ty * py + m.t0) * kOne);
        span(y, x0, x1, s, t, ds, dt);
    }
}

PixelRect limitFor(const Bitmap& target, const Affine2& unitToPixel, const Coverage* clip, PixelRect within) {
    PixelRect r = quadBounds(unitToPixel, target.width, target.height).intersect(within);
    return clip ? r.intersect(clip->rect) : r;
}

template <bool Smooth, Blend Mode, bool Masked>
void drawSpans(Bitmap& target, const Bitmap& pic, const Affine2& unitToPixel, Tint tint,
               const Coverage* clip, PixelRect within) {
    const Sampler sampler{pic.pixels.data(), pic.width, pic.height};
    const int cw = Masked ? clip->rect.x1 - clip->rect.x0 : 0;
    forEachSpan(unitToPixel, pic.width, pic.height, limitFor(target, unitToPixel, clip, within),
                [&](int y, int x0, int x1, int64_t s, int64_t t, int64_t ds, int64_t dt) {
        uint32_t* row = &target.pixels[size_t(y) * target.width];
        const uint8_t* vis = Masked ? clip->visible.data() + size_t(y - clip->rect.y0) * cw : nullptr;
        if constexpr (!Smooth && Mode == Blend::Copy && !Masked) {
            // One texel per pixel along the row: a straight copy.
            if (ds == kOne && dt == 0 && (s >> 16) >= 0 && (s >> 16) + (x1 - x0) <= pic.width) {
                const int ty = int(std::clamp<int64_t>(t >> 16, 0, pic.height - 1));
                std::memcpy(row + x0, &pic.pixels[size_t(ty) * pic.width + (s >> 16)], size_t(x1 - x0) * 4);
                return;
            }
        }
        auto put = [&](int x, uint32_t p) __attribute__((always_inline)) {
            if constexpr (Masked) {
                if (!vis[x - clip->rect.x0]) return;
            }
            if constexpr (Mode == Blend::Copy) {
                row[x] = p;
            } else {
                if constexpr (Mode == Blend::TintOver) p = applyTint(p, tint);
                if (p >> 24) row[x] = over(p, row[x]);
            }
        };
        // The pixels whose samples need no clamping: all texels fetched lie in the picture.
        const int64_t margin = Smooth ? kOne / 2 : 0, tail = Smooth ? kOne : 0;
        int i0 = 0, i1 = x1 - x0;
        insideRange(s, ds, margin, int64_t(pic.width) * kOne - tail + margin, x1 - x0, i0, i1);
        insideRange(t, dt, margin, int64_t(pic.height) * kOne - tail + margin, x1 - x0, i0, i1);
        if (i1 < i0) i1 = i0;
        int x = x0;
        for (; x < x0 + i0; ++x, s += ds, t += dt) put(x, Smooth ? sampler.bilinear(s, t) : sampler.nearest(s, t));
        for (; x < x0 + i1; ++x, s += ds, t += dt)
            put(x, Smooth ? sampler.bilinearInside(s, t) : sampler.nearestInside(s, t));
        for (; x < x1; ++x, s += ds, t += dt) put(x, Smooth ? sampler.bilinear(s, t) : sampler.nearest(s, t));
    });
}

template <bool Smooth, Blend Mode>
void drawMasked(Bitmap& target, const Bitmap& pic, const Affine2& u, Tint tint, const Coverage* clip,
                PixelRect within) {
    if (clip) drawSpans<Smooth, Mode, true>(target, pic, u, tint, clip, within);
    else drawSpans<Smooth, Mode, false>(target, pic, u, tint, clip, within);
}

template <bool Smooth>
void drawBlended(Bitmap& target, const Bitmap& pic, const Affine2& u, Tint tint, const Coverage* clip,
                 PixelRect within) {
    if (tint.identity() && pic.opaque) drawMasked<Smooth, Blend::Copy>(target, pic, u, tint, clip, within);
    else if (tint.identity()) drawMasked<Smooth, Blend::Over>(target, pic, u, tint, clip, within);
    else drawMasked<Smooth, Blend::TintOver>(target, pic, u, tint, clip, within);
}

// Nearest sampling is exact enough when the quad is axis-aligned at about one texel per pixel.
bool nearlyOneToOne(const Affine2& u, const Bitmap& pic) {
    TexelMap m;
    if (!makeTexelMap(u, pic.width, pic.height, m)) return false;
    return std::fabs(m.sy) < 1e-6 && std::fabs(m.tx) < 1e-6 && std::fabs(std::fabs(m.sx) - 1) < 0.02 &&
           std::fabs(std::fabs(m.ty) - 1) < 0.02;
}

}  // namespace

void Coverage::reset(PixelRect r) {
    rect = r;
    visible.assign(r.empty() ? 0 : size_t(r.x1 - r.x0) * (r.y1 - r.y0), 0);
}

PixelRect quadBounds(const Affine2& u, int width, int height) {
    const Vec2 corners[4] = {u.apply({0, 0}), u.apply({1, 0}), u.apply({0, 1}), u.apply({1, 1})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& p : corners) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    auto clampTo = [](float v, int hi) { return int(std::clamp(v, 0.0f, float(hi))); };
    return {clampTo(std::floor(minX), width), clampTo(std::floor(minY), height),
            clampTo(std::ceil(maxX), width), clampTo(std::ceil(maxY), height)};
}

void drawPicture(Bitmap& target, const Bitmap& picture, const Affine2& unitToPixel, Color tint,
                 const Coverage* clip, PixelRect within) {
    const Tint t = makeTint(tint);
    if (picture.empty() || target.empty() || t.a == 0) return;
    if (nearlyOneToOne(unitToPixel, picture)) drawBlended<false>(target, picture, unitToPixel, t, clip, within);
    else drawBlended<true>(target, picture, unitToPixel, t, clip, within);
}

bool coversCanvas(const Bitmap& target, const Bitmap& picture, const Affine2& u, Color tint) {
    if (!picture.opaque || makeTint(tint).a != 256 || std::fabs(u.b) > 1e-6f || std::fabs(u.c) > 1e-6f)
        return false;
    const Vec2 p = u.apply({0, 0}), q = u.apply({1, 1});
    // Every pixel centre inside, with room for float rounding at the edges.
    return std::min(p.x, q.x) <= 0.25f && std::max(p.x, q.x) >= target.width - 0.25f &&
           std::min(p.y, q.y) <= 0.25f && std::max(p.y, q.y) >= target.height - 0.25f;
}

void fillQuad(Bitmap& target, const Affine2& unitToPixel, Color color, const Coverage* clip, PixelRect within) {
    static const Bitmap white = [] {
        Bitmap b(1, 1, 0xFFFFFFFFu);
        b.opaque = true;
        return b;
    }();
    const Tint t = makeTint(color);
    if (target.empty() || t.a == 0) return;
    drawBlended<false>(target, white, unitToPixel, t, clip, within);
}

void addCoverage(Coverage& coverage, const Bitmap& picture, const Affine2& unitToPixel, float cutoff) {
    if (picture.empty() || coverage.rect.empty()) return;
    const uint32_t minAlpha = uint32_t(std::clamp(cutoff, 0.0f, 1.0f) * 255.0f);
    const Sampler sampler{picture.pixels.data(), picture.width, picture.height};
    const PixelRect& r = coverage.rect;
    PixelRect limit = quadBounds(unitToPixel, r.x1, r.y1);
    limit.x0 = std::max(limit.x0, r.x0), limit.y0 = std::max(limit.y0, r.y0);
    const int cw = r.x1 - r.x0;
    forEachSpan(unitToPixel, picture.width, picture.height, limit,
                [&](int y, int x0, int x1, int64_t s, int64_t t, int64_t ds, int64_t dt) {
        uint8_t* vis = coverage.visible.data() + size_t(y - r.y0) * cw;
        for (int x = x0; x < x1; ++x, s += ds, t += dt)
            if (pixelA(sampler.nearest(s, t)) > minAlpha) vis[x - r.x0] = 1;
    });
}

Affine2 worldToPixel(const Rect& view, int width, int height) {
    const Vec2 size = view.size();
    if (size.x <= 0 || size.y <= 0) return {0, 0, 0, 0, 0, 0};
    const float sx = width / size.x, sy = height / size.y;
    return {sx, 0, 0, -sy, -view.min.x * sx, view.max.y * sy};
}

}  // namespace eng
