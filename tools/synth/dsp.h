// Building blocks of the synthesiser: a seeded noise source, envelopes, oscillators and a
// state-variable filter, all on mono float buffers at one fixed sample rate.
#pragma once

#include <cstdint>
#include <vector>

namespace synth {

constexpr int kSampleRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

// Number of samples in `seconds` of sound (rounded to the nearest sample).
int samplesFor(double seconds);

// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
double noteHz(double midiNote);

// Small, fast generator with a fixed sequence per seed, so every render is identical.
class Noise {
public:
    explicit Noise(uint32_t seed);
    uint32_t nextBits();
    float white();  // uniform in [-1, 1)

private:
    uint64_t state_;
};

// Attack-decay envelope: linear rise over `attack` seconds, then exponential fall with the
// given time constant; exactly 0 before the start.
float pluck(double t, double attack, double decay);

// Attack-hold-release envelope for sustained sounds (linear ramps, 0 outside).
float swell(double t, double attack, double hold, double release);

// Oscillators on a phase measured in cycles.
float sine(double phase);
float triangle(double phase);
float softSquare(double phase, double softness);  // tanh-rounded square, softness > 0

// Zero-delay-feedback state-variable filter; the cutoff may change on every sample.
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    Out process(float in, double cutoffHz, double q);

private:
    double ic1_ = 0, ic2_ = 0;
};

// Adds `src` into `dst` starting at sample `offset`, growing `dst` when needed.
void mixInto(Buffer& dst, const Buffer& src, int offset, float gain = 1.0f);

// Scales the buffer so its largest magnitude is `peak` (a silent buffer stays silent).
void normalize(Buffer& buf, float peak);

// Short linear fades at both ends so a sound starts and stops without a click.
void fadeEdges(Buffer& buf, double fadeInSeconds, double fadeOutSeconds);

float peakOf(const Buffer& buf);

// Integrated loudness in LUFS (K-weighting, 400 ms blocks every 100 ms, the absolute gate at
// -70 LUFS and the relative one 10 LU below), of the sound as heard once: a sound shorter
// than a block is measured with silence after it up to a block's length, so its energy
// counts over one block. A silent buffer gives -HUGE_VAL.
double loudnessOf(const Buffer& buf);

// The measure's block; the game's loudness checks pad a shorter sound to it the same way.
constexpr double kLoudnessBlock = 0.4;

// Scales the buffer to the given integrated loudness (as loudnessOf measures it).
void setLoudness(Buffer& buf, double lufs);

}  // namespace synth
