#include <algorithm>
#include <cmath>

#include "sounds.h"
#include "voices.h"

namespace synth {
namespace {

double timeOf(size_t i) { return static_cast<double>(i) / kSampleRate; }

Buffer silence(double seconds) { return Buffer(samplesFor(seconds), 0.0f); }

// Shapes a finished effect: exact length, click-free edges, a common loudness.
Buffer finish(Buffer buf, double seconds, float peak) {
    buf.resize(samplesFor(seconds), 0.0f);
    fadeEdges(buf, 0.001, std::min(0.03, seconds * 0.2));
    normalize(buf, peak);
    return buf;
}

}  // namespace

Buffer renderUiClick() {
    Buffer out = silence(0.09);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = timeOf(i);
        out[i] = 0.6f * sine(1400.0 * t) * pluck(t, 0.001, 0.012) +
                 0.3f * sine(2800.0 * t) * pluck(t, 0.0005, 0.006);
    }
    mixInto(out, tick(4200.0, 3.0, 0.004, 1.4f, 11), 0);
    return finish(out, 0.09, 0.8f);
}

Buffer renderPieceTick() {
    Buffer out = tick(2500.0, 6.0, 0.008, 1.0f, 21);
    Buffer knock = silence(0.07);
    for (size_t i = 0; i < knock.size(); ++i) knock[i] = 0.35f * sine(900.0 * timeOf(i)) * pluck(timeOf(i), 0.001, 0.01);
    mixInto(out, knock, 0);
    return finish(out, 0.07, 0.6f);
}

Buffer renderSlide() {
    Buffer out = silence(0.34);
    Noise noise(31), rough(32);
    Svf band, wobble;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = timeOf(i);
        double cutoff = 900.0 + 900.0 * std::min(1.0, t / 0.26);
        // Slow random changes in level make the surface sound rough rather than hissy.
        float grain = 0.7f + 2.5f * wobble.process(rough.white(), 30.0, 0.7).low;
        out[i] = band.process(noise.white(), cutoff, 2.0).band * swell(t, 0.04, 0.17, 0.07) * grain;
    }
    mixInto(out, thump(260.0, 200.0, 0.03, 0.25f, 33), samplesFor(0.27));
    return finish(out, 0.34, 0.7f);
}

// Two soft, low, falling knocks, like a felt hammer on wood: a refusal that is heard often,
// so it has no buzz, no noise and nothing above about 1 kHz.
Buffer renderWrongBuzz() {
    const double length = 0.42;
    Buffer out = silence(length);
    struct Knock {
        double at, hz;
        float gain;
    };
    for (const Knock k : {Knock{0.0, 233.1, 1.0f}, Knock{0.14, 196.0, 0.8f}}) {  // B-flat3, G3
        Buffer knock = silence(0.26);
        Svf lowpass;
        for (size_t i = 0; i < knock.size(); ++i) {
            double t = timeOf(i);
            float body = sine(k.hz * t) + 0.25f * sine(2.0 * k.hz * t) * pluck(t, 0.006, 0.025);
            knock[i] = k.gain * lowpass.process(body * pluck(t, 0.008, 0.06), 1000.0, 0.7).low;
        }
        fadeEdges(knock, 0.0, 0.04);
        mixInto(out, knock, samplesFor(k.at));
    }
    return finish(out, length, 0.7f);
}

Buffer renderRoomChange() {
    Buffer out = silence(0.55);
    Noise noise(41);
    Svf band;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = timeOf(i);
        double cutoff = 500.0 + 1100.0 * std::sin(kPi * std::min(1.0, t / 0.5));
        out[i] = 0.5f * band.process(noise.white(), cutoff, 1.2).band * swell(t, 0.15, 0.1, 0.28);
    }
    mixInto(out, thump(95.0, 55.0, 0.045, 1.0f, 42), samplesFor(0.08));
    mixInto(out, thump(90.0, 52.0, 0.045, 0.85f, 43), samplesFor(0.33));
    return finish(out, 0.55, 0.8f);
}

Buffer renderZoomIn() {
    const double length = 0.3;
    Buffer out = silence(length);
    Noise noise(91);
    Svf band;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = timeOf(i);
        double cutoff = 700.0 + 2600.0 * std::min(1.0, t / 0.2);  // the swish rises as the view grows
        out[i] = 0.45f * band.process(noise.white(), cutoff, 1.6).band * swell(t, 0.08, 0.06, 0.14);
    }
    mixInto(out, tick(3600.0, 5.0, 0.006, 0.5f, 92), samplesFor(0.17));
    return finish(out, length, 0.7f);
}

Buffer renderDoorOpen() {
    const double length = 1.15;
    Buffer out = silence(length);
    mixInto(out, tick(3000.0, 4.0, 0.01, 1.2f, 51), 0);
    mixInto(out, tick(1800.0, 4.0, 0.012, 0.9f, 52), samplesFor(0.06));
    // The creak: a friction pulse train of wandering rate exciting two wooden resonances.
    Noise jitter(53);
    Svf bodyLow, bodyHigh, smooth;
    double phase = 0.0;
    const double start = 0.15;
    for (size_t i = samplesFor(start); i < out.size(); ++i) {
        double t = timeOf(i) - start;
        double rate = 95.0 + 70.0 * std::sin(2.0 * kPi * 1.1 * t) + 150.0 * smooth.process(jitter.white(), 5.0, 0.7).low;
        phase += std::max(20.0, rate) / kSampleRate;
        float pulse = 0.0f;
        if (phase >= 1.0) {
            phase -= 1.0;
            pulse = 1.0f;
        }
        float env = swell(t, 0.08, 0.55, 0.2);
        out[i] += 2.5f * env * (bodyLow.process(pulse, 720.0, 14.0).band + 0.6f * bodyHigh.process(pulse, 1460.0, 12.0).band);
    }
    mixInto(out, thump(80.0, 50.0, 0.06, 0.5f, 54), samplesFor(0.98));
    return finish(out, length, 0.8f);
}

Buffer renderThud() {
    Buffer out = thump(120.0, 50.0, 0.07, 1.0f, 61);
    mixInto(out, tick(420.0, 3.0, 0.02, 0.8f, 62), 0);
    return finish(out, 0.32, 0.9f);
}

Buffer renderPickUp() {
    Buffer out = silence(0.7);
    mixInto(out, bell(noteHz(88), 0.18, 0.9f), 0);                 // E6
    mixInto(out, bell(noteHz(95), 0.2, 1.0f), samplesFor(0.08));   // B6
    mixInto(out, bell(noteHz(100), 0.16, 0.45f), samplesFor(0.16)); // E7
    Noise noise(71);
    Svf high;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] += 0.12f * high.process(noise.white(), 6000.0, 0.7).high * pluck(timeOf(i), 0.001, 0.05);
    return finish(out, 0.7, 0.8f);
}

Buffer renderSolvedChime() {
    // C6, E6, G6 and C7 in quick succession, softer than the pick-up, ringing a little longer.
    Buffer out = silence(0.9);
    mixInto(out, bell(noteHz(84), 0.3, 0.55f), 0);
    mixInto(out, bell(noteHz(88), 0.3, 0.55f), samplesFor(0.06));
    mixInto(out, bell(noteHz(91), 0.32, 0.6f), samplesFor(0.12));
    mixInto(out, bell(noteHz(96), 0.4, 0.5f), samplesFor(0.18));
    return finish(out, 0.9, 0.7f);
}

Buffer renderPoof() {
    Buffer out = silence(0.5);
    Noise noise(81);
    Svf lowpass;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = timeOf(i);
        double cutoff = 300.0 + 2700.0 * std::exp(-t / 0.08);
        out[i] = lowpass.process(noise.white(), cutoff, 0.9).low * pluck(t, 0.01, 0.12);
    }
    mixInto(out, thump(160.0, 80.0, 0.05, 0.5f, 82), 0);
    return finish(out, 0.5, 0.8f);
}

}  // namespace synth
