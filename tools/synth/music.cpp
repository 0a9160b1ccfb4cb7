#include <cmath>

#include "sounds.h"
#include "voices.h"

namespace synth {
namespace {

// Four bars of four beats at 120 beats per minute: an 8-second loop.
constexpr double kBeat = 0.5;
constexpr int kBars = 4;
constexpr double kBar = 4 * kBeat;

struct Chord {
    int bass;
    int pad[4];
};
// Fmaj7, Em7, Am7, Gsus2: a slow, warm turn that leads back into its start.
const Chord kChords[kBars] = {
    {41, {53, 57, 60, 64}},
    {40, {52, 55, 59, 62}},
    {45, {55, 57, 60, 64}},
    {43, {55, 57, 62, 67}},
};

struct Note {
    int eighth;  // position in the bar, in eighth notes
    int midi;
};
const Note kMelody[kBars][5] = {
    {{0, 81}, {2, 76}, {3, 72}, {4, 79}, {6, 76}},
    {{0, 79}, {2, 74}, {3, 71}, {4, 76}, {6, 74}},
    {{0, 84}, {2, 81}, {3, 76}, {4, 79}, {6, 81}},
    {{0, 81}, {2, 79}, {3, 74}, {5, 76}, {7, 79}},
};

int at(double seconds) { return samplesFor(seconds); }

// One sustained pad chord: two detuned mellow oscillators per note, gently filtered.
Buffer padChord(const int (&notes)[4], double seconds) {
    Buffer out(samplesFor(seconds));
    for (int midi : notes) {
        double hz = noteHz(midi);
        Svf lowpass;
        for (size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / kSampleRate;
            float raw = 0.55f * triangle(hz * t) + 0.45f * sine(hz * 1.004 * t + 0.25);
            out[i] += lowpass.process(raw, 1100.0, 0.7).low;
        }
    }
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        out[i] *= swell(t, 0.6, kBar - 0.6, seconds - kBar) * static_cast<float>(0.9 + 0.1 * std::sin(2.0 * kPi * 0.5 * t));
    }
    return out;
}

}  // namespace

Buffer renderMusicLoop() {
    Buffer loop(samplesFor(kBars * kBar), 0.0f);
    Buffer melody(loop.size(), 0.0f);
    for (int bar = 0; bar < kBars; ++bar) {
        double start = bar * kBar;
        mixLooped(loop, padChord(kChords[bar].pad, kBar + 0.9), at(start), 0.11f);
        double bassHz = noteHz(kChords[bar].bass);
        mixLooped(loop, softBass(bassHz, 0.55), at(start), 0.45f);
        mixLooped(loop, softBass(bassHz, 0.4), at(start + 2 * kBeat), 0.28f);
        for (const Note& n : kMelody[bar]) mixLooped(melody, bell(noteHz(n.midi), 0.45), at(start + n.eighth * kBeat / 2), 0.22f);
        // A quiet clock tick on every beat, a little brighter on the off-beat "tock".
        for (int beat = 0; beat < 4; ++beat)
            mixLooped(loop, tick(beat % 2 ? 3200.0 : 2400.0, 5.0, 0.006, 0.05f, 100 + bar * 4 + beat), at(start + beat * kBeat));
    }
    // Echoes of the melody, taken around the loop so the repeat stays seamless.
    const int delay = at(3 * kBeat / 2);
    for (size_t i = 0; i < loop.size(); ++i) {
        size_t n = loop.size();
        loop[i] += melody[i] + 0.3f * melody[(i + n - delay) % n] + 0.12f * melody[(i + 2 * n - 2 * delay) % n];
    }
    normalize(loop, 0.7f);
    return loop;
}

Buffer renderVictoryJingle() {
    Buffer out(samplesFor(2.2), 0.0f);
    const int run[] = {67, 72, 76, 79};  // G4 C5 E5 G5
    for (int k = 0; k < 4; ++k) mixInto(out, bell(noteHz(run[k]), 0.3, 0.8f), at(k * 0.12));
    const int chord[] = {72, 76, 79, 84};  // C major, C5 to C6
    for (int midi : chord) mixInto(out, bell(noteHz(midi), 0.7, 0.55f), at(0.52));
    mixInto(out, softBass(noteHz(48), 0.8, 0.9f), at(0.52));
    mixInto(out, bell(noteHz(96), 0.25, 0.25f), at(0.64));  // a small sparkle on top
    out.resize(samplesFor(2.2));
    fadeEdges(out, 0.001, 0.35);
    normalize(out, 0.85f);
    return out;
}

}  // namespace synth
