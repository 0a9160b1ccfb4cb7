#include "dsp.h"

#include <algorithm>
#include <cmath>

namespace synth {

int samplesFor(double seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

double noteHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

Noise::Noise(uint32_t seed) : state_(0x9E3779B97F4A7C15ull ^ seed) { nextBits(); }

uint32_t Noise::nextBits() {
    // PCG-XSH-RR step: a 64-bit LCG with a permuted 32-bit output.
    uint64_t old = state_;
    state_ = old * 6364136223846793005ull + 1442695040888963407ull;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Noise::white() { return static_cast<float>(nextBits() / 2147483648.0 - 1.0); }

float pluck(double t, double attack, double decay) {
    if (t < 0) return 0.0f;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

float swell(double t, double attack, double hold, double release) {
    if (t < 0) return 0.0f;
    if (t < attack) return static_cast<float>(t / attack);
    t -= attack;
    if (t < hold) return 1.0f;
    t -= hold;
    if (t < release) return static_cast<float>(1.0 - t / release);
    return 0.0f;
}

float sine(double phase) { return static_cast<float>(std::sin(2.0 * kPi * phase)); }

float triangle(double phase) {
    double p = phase - std::floor(phase);
    return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
}

float softSquare(double phase, double softness) {
    return static_cast<float>(std::tanh(std::sin(2.0 * kPi * phase) / softness) / std::tanh(1.0 / softness));
}

Svf::Out Svf::process(float in, double cutoffHz, double q) {
    double fc = std::clamp(cutoffHz, 10.0, kSampleRate * 0.45);
    double g = std::tan(kPi * fc / kSampleRate);
    double k = 1.0 / q;
    double a1 = 1.0 / (1.0 + g * (g + k));
    double a2 = g * a1;
    double a3 = g * a2;
    double v3 = in - ic2_;
    double v1 = a1 * ic1_ + a2 * v3;
    double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(in - k * v1 - v2)};
}

void mixInto(Buffer& dst, const Buffer& src, int offset, float gain) {
    if (offset < 0) offset = 0;
    if (dst.size() < src.size() + offset) dst.resize(src.size() + offset, 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[i + offset] += gain * src[i];
}

float peakOf(const Buffer& buf) {
    float peak = 0.0f;
    for (float s : buf) peak = std::max(peak, std::fabs(s));
    return peak;
}

void normalize(Buffer& buf, float peak) {
    float current = peakOf(buf);
    if (current <= 0.0f) return;
    float scale = peak / current;
    for (float& s : buf) s *= scale;
}

void fadeEdges(Buffer& buf, double fadeInSeconds, double fadeOutSeconds) {
    int n = static_cast<int>(buf.size());
    int in = std::min(n, samplesFor(fadeInSeconds));
    int out = std::min(n, samplesFor(fadeOutSeconds));
    for (int i = 0; i < in; ++i) buf[i] *= static_cast<float>(i) / in;
    for (int i = 0; i < out; ++i) buf[n - 1 - i] *= static_cast<float>(i) / out;
}

}  // namespace synth

namespace synth {
namespace {

// A direct-form biquad, as the K-weighting's two stages are given.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double process(double x) {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The K-weighting's high shelf (+4 dB above about 1.7 kHz, the head's effect) and its
// high-pass (below about 38 Hz), from their analogue prototypes at this sample rate.
Biquad shelf() {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(kPi * f0 / kSampleRate);
    const double vh = std::pow(10.0, gainDb / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad highPass() {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kPi * f0 / kSampleRate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double lufsOf(double meanSquare) { return -0.691 + 10.0 * std::log10(meanSquare); }

}  // namespace

double loudnessOf(const Buffer& buf) {
    std::vector<double> weighted(std::max(buf.size(), static_cast<size_t>(samplesFor(kLoudnessBlock))), 0.0);
    Biquad a = shelf(), b = highPass();
    for (size_t i = 0; i < weighted.size(); ++i) {
        double x = b.process(a.process(i < buf.size() ? buf[i] : 0.0));
        weighted[i] = x * x;
    }
    const size_t block = samplesFor(kLoudnessBlock), step = samplesFor(0.1);
    std::vector<double> blocks;
    double sum = 0;
    for (size_t i = 0; i < weighted.size(); ++i) {
        sum += weighted[i];
        if (i >= block) sum -= weighted[i - block];
        if (i + 1 >= block && (i + 1 - block) % step == 0) blocks.push_back(std::max(0.0, sum) / block);
    }
    auto gatedMean = [&](double gate) {
        double total = 0;
        int n = 0;
        for (double m : blocks)
            if (m > 0 && lufsOf(m) > gate) total += m, ++n;
        return n ? total / n : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0) return -HUGE_VAL;
    const double relative = gatedMean(lufsOf(absolute) - 10.0);
    return relative > 0 ? lufsOf(relative) : -HUGE_VAL;
}

void setLoudness(Buffer& buf, double lufs) {
    const double now = loudnessOf(buf);
    if (!std::isfinite(now)) return;
    const auto scale = static_cast<float>(std::pow(10.0, (lufs - now) / 20.0));
    for (float& s : buf) s *= scale;
}

}  // namespace synth
