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
