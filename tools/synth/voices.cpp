#include "voices.h"

#include <cmath>

namespace synth {
namespace {

// Length that lets an exponential decay fall below -60 dB.
int tailSamples(double decay) { return samplesFor(decay * 7.0); }

}  // namespace

Buffer bell(double hz, double decay, float gain, double attack) {
    struct Partial {
        double ratio, level, decayScale;
    };
    static const Partial partials[] = {{1.0, 1.0, 1.0}, {2.0, 0.35, 0.55}, {3.01, 0.12, 0.35}, {4.23, 0.06, 0.22}};
    Buffer out(tailSamples(decay));
    for (const Partial& p : partials) {
        double f = hz * p.ratio;
        if (f > kSampleRate * 0.45) continue;
        for (size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / kSampleRate;
            out[i] += gain * static_cast<float>(p.level) * sine(f * t) * pluck(t, attack, decay * p.decayScale);
        }
    }
    return out;
}

Buffer softBass(double hz, double decay, float gain) {
    Buffer out(tailSamples(decay));
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        float body = sine(hz * t) + 0.2f * sine(2.0 * hz * t) * pluck(t, 0.01, decay * 0.3);
        out[i] = gain * body * pluck(t, 0.012, decay);
    }
    return out;
}

Buffer thump(double fromHz, double toHz, double decay, float gain, uint32_t seed) {
    Buffer out(tailSamples(decay));
    Noise noise(seed);
    Svf lowpass;
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double hz = toHz + (fromHz - toHz) * std::exp(-t / (decay * 0.5));
        phase += hz / kSampleRate;
        float body = sine(phase) * pluck(t, 0.002, decay);
        float grit = lowpass.process(noise.white(), 700.0, 0.7).low * pluck(t, 0.001, decay * 0.35);
        out[i] = gain * (body + 0.6f * grit);
    }
    return out;
}

Buffer tick(double hz, double q, double decay, float gain, uint32_t seed) {
    Buffer out(tailSamples(decay));
    Noise noise(seed);
    Svf band;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        out[i] = gain * band.process(noise.white(), hz, q).band * pluck(t, 0.0005, decay);
    }
    return out;
}

void mixLooped(Buffer& loop, const Buffer& src, int offset, float gain) {
    if (loop.empty()) return;
    const size_t n = loop.size();
    size_t at = static_cast<size_t>(offset) % n;
    for (float s : src) {
        loop[at] += gain * s;
        if (++at == n) at = 0;
    }
}

}  // namespace synth
