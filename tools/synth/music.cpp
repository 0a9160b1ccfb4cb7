#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "sounds.h"
#include "voices.h"

namespace synth {
namespace {

// Seven sections of eight bars, four beats a bar at 100 beats per minute: 56 bars, 2 min
// 14.4 s, then the piece starts again (the last bar leads back into the first). Sections:
// the theme on the music box; the theme with a flute line over it; a new turn of chords
// with the flute leading; the same turn with the box and arpeggios; a quiet middle;
// the theme ornamented; a thinning close.
constexpr double kBeat = 0.6;
constexpr double kBar = 4 * kBeat;
constexpr int kSectionBars = 8;
constexpr int kSections = 7;
constexpr int kBars = kSections * kSectionBars;

struct Chord {
    int bass;
    int pad[4];
};
// The home turn: Fmaj7, Em7, Am7, Gsus2, which leads back into its start.
const Chord kHome[4] = {
    {41, {53, 57, 60, 64}},
    {40, {52, 55, 59, 62}},
    {45, {55, 57, 60, 64}},
    {43, {55, 57, 62, 67}},
};
// The second turn: Dm7, G7sus, Cmaj7, Am7, Fmaj7, Em7, Dm7, Gsus2.
const Chord kAway[8] = {
    {38, {53, 57, 60, 64}}, {43, {53, 55, 60, 62}}, {36, {52, 55, 59, 64}}, {45, {52, 55, 60, 64}},
    {41, {53, 57, 60, 64}}, {40, {52, 55, 59, 62}}, {38, {53, 57, 60, 65}}, {43, {55, 57, 62, 67}},
};
// The quiet middle: Am, Fmaj7, C/E, Gsus2.
const Chord kMiddle[4] = {
    {45, {52, 57, 60, 64}},
    {41, {53, 57, 60, 64}},
    {40, {52, 55, 60, 64}},
    {43, {55, 57, 62, 67}},
};

struct Note {
    int eighth;  // position in the bar, in eighth notes
    int midi;
};
// The theme: two four-bar phrases over the home turn (the second ends open).
const std::vector<Note> kTheme[8] = {
    {{0, 81}, {2, 76}, {3, 72}, {4, 79}, {6, 76}},
    {{0, 79}, {2, 74}, {3, 71}, {4, 76}, {6, 74}},
    {{0, 84}, {2, 81}, {3, 76}, {4, 79}, {6, 81}},
    {{0, 81}, {2, 79}, {3, 74}, {5, 76}, {7, 79}},
    {{0, 81}, {2, 76}, {3, 72}, {4, 79}, {6, 77}},
    {{0, 76}, {2, 74}, {3, 71}, {4, 72}, {6, 74}},
    {{0, 72}, {2, 76}, {4, 81}, {6, 84}},
    {{0, 83}, {3, 81}, {4, 79}, {6, 74}},
};

enum class Part { Theme, ThemeFlute, AwayFlute, AwayBox, Middle, ThemeOrnate, Close };
const Part kOrder[kSections] = {Part::Theme, Part::ThemeFlute, Part::AwayFlute, Part::AwayBox,
                                Part::Middle, Part::ThemeOrnate, Part::Close};

int at(double seconds) { return samplesFor(seconds); }
double secondsAt(size_t i) { return static_cast<double>(i) / kSampleRate; }

const Chord& chordFor(Part part, int bar) {
    switch (part) {
        case Part::AwayFlute:
        case Part::AwayBox: return kAway[bar];
        case Part::Middle: return kMiddle[bar % 4];
        default: return kHome[bar % 4];
    }
}

// One sustained pad chord: two detuned mellow oscillators per note, gently filtered, rising
// over 0.6 s and dying over the next bar's first second, so that chords overlap smoothly.
Buffer padChord(const int (&notes)[4], double seconds) {
    Buffer out(samplesFor(seconds + 1.0));
    for (int midi : notes) {
        double hz = noteHz(midi);
        Svf lowpass;
        for (size_t i = 0; i < out.size(); ++i) {
            double t = secondsAt(i);
            float raw = 0.55f * triangle(hz * t) + 0.45f * sine(hz * 1.004 * t + 0.25);
            out[i] += lowpass.process(raw, 1100.0, 0.7).low;
        }
    }
    for (size_t i = 0; i < out.size(); ++i) {
        double t = secondsAt(i);
        out[i] *= swell(t, 0.6, seconds - 0.6, 1.0) * static_cast<float>(0.9 + 0.1 * std::sin(2.0 * kPi * 0.4 * t));
    }
    return out;
}

// A soft flute: a sine with a little breath of harmonics, a slow rise and fall, and a
// vibrato that starts once the note has settled.
Buffer flute(double hz, double seconds, float gain) {
    const double release = 0.3;
    Buffer out(samplesFor(seconds + release));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = secondsAt(i);
        double vibrato = 1.0 + 0.004 * std::min(1.0, std::max(0.0, t - 0.25) / 0.3) * std::sin(2.0 * kPi * 5.0 * t);
        phase += hz * vibrato / kSampleRate;
        float tone = sine(phase) + 0.18f * sine(2.0 * phase) + 0.06f * sine(3.0 * phase);
        out[i] = gain * tone * swell(t, 0.09, seconds - 0.09, release);
    }
    return out;
}

// Chord tones in the melody's range (C5 to C6), low to high.
std::vector<int> melodyTones(const Chord& c) {
    std::vector<int> tones;
    for (int octave : {12, 24})
        for (int n : c.pad)
            if (n + octave >= 72 && n + octave <= 84) tones.push_back(n + octave);
    std::sort(tones.begin(), tones.end());
    tones.erase(std::unique(tones.begin(), tones.end()), tones.end());
    return tones;
}

// A new line over a chord, mostly by steps between chord tones, from fixed seeds.
std::vector<Note> madeUpBar(const Chord& c, Noise& dice, int& last, const std::vector<int>& rhythm) {
    std::vector<int> tones = melodyTones(c);
    std::vector<Note> bar;
    for (int eighth : rhythm) {
        size_t nearest = 0;
        for (size_t k = 1; k < tones.size(); ++k)
            if (std::abs(tones[k] - last) < std::abs(tones[nearest] - last)) nearest = k;
        int step = static_cast<int>(dice.nextBits() % 5) - 2;  // -2 .. 2 chord tones
        int k = std::clamp(static_cast<int>(nearest) + step, 0, static_cast<int>(tones.size()) - 1);
        last = tones[k];
        bar.push_back({eighth, last});
    }
    return bar;
}

}  // namespace

Buffer renderMusicLoop() {
    Buffer loop(samplesFor(kBars * kBar), 0.0f);
    Buffer melody(loop.size(), 0.0f);  // what the echo repeats
    Noise dice(2024);
    const std::vector<int> rhythms[] = {{0, 2, 4, 6}, {0, 3, 4, 6}, {0, 2, 3, 6}, {0, 4, 6}, {0, 2, 5}};
    int last = 79;
    for (int bar = 0; bar < kBars; ++bar) {
        const Part part = kOrder[bar / kSectionBars];
        const int inSection = bar % kSectionBars;
        const Chord& chord = chordFor(part, inSection);
        const double start = bar * kBar;
        const bool quiet = part == Part::Middle;

        mixLooped(loop, padChord(chord.pad, kBar), at(start), quiet ? 0.075f : 0.1f);
        const double bassHz = noteHz(chord.bass);
        mixLooped(loop, softBass(bassHz, 0.7), at(start), 0.45f);
        if (!quiet) {
            // The second bass note: the fifth in the second turn, the root again elsewhere.
            const bool fifth = part == Part::AwayFlute || part == Part::AwayBox;
            mixLooped(loop, softBass(noteHz(chord.bass + (fifth ? 7 : 0)), 0.45), at(start + 2 * kBeat), 0.28f);
        }

        std::vector<Note> box;
        switch (part) {
            case Part::Theme:
            case Part::ThemeFlute: box = kTheme[inSection]; break;
            case Part::ThemeOrnate:
                box = kTheme[inSection];
                // Passing notes between the theme's own, one scale step above the next note.
                for (size_t k = 0; k + 1 < kTheme[inSection].size(); ++k) {
                    const Note& a = kTheme[inSection][k];
                    const Note& b = kTheme[inSection][k + 1];
                    if (b.eighth - a.eighth >= 2 && inSection % 2 == 0) box.push_back({b.eighth - 1, b.midi + (b.midi % 12 == 4 || b.midi % 12 == 11 ? 1 : 2)});
                }
                break;
            case Part::AwayBox: box = madeUpBar(chord, dice, last, rhythms[dice.nextBits() % 5]); break;
            case Part::Middle:
                if (inSection % 2 == 0) box = madeUpBar(chord, dice, last, {0, 6});
                break;
            case Part::Close: box = madeUpBar(chord, dice, last, inSection < 4 ? rhythms[3] : std::vector<int>{0}); break;
            case Part::AwayFlute: break;
        }
        for (const Note& n : box)
            mixLooped(melody, bell(noteHz(n.midi), 0.45, 1.0f, 0.006), at(start + n.eighth * kBeat / 2), 0.22f);

        // The flute: long chord tones over the theme, the lead in the second turn.
        if (part == Part::ThemeFlute) {
            const int tone = chord.pad[inSection % 2 ? 2 : 3] + 12;
            mixLooped(loop, flute(noteHz(tone), kBar - 0.2, 1.0f), at(start + 0.05), 0.1f);
        } else if (part == Part::AwayFlute) {
            std::vector<Note> line = madeUpBar(chord, dice, last, inSection % 2 ? std::vector<int>{0, 4} : std::vector<int>{0, 3, 6});
            for (size_t k = 0; k < line.size(); ++k) {
                const int end = k + 1 < line.size() ? line[k + 1].eighth : 8;
                mixLooped(loop, flute(noteHz(line[k].midi), (end - line[k].eighth) * kBeat / 2 - 0.05, 1.0f),
                          at(start + line[k].eighth * kBeat / 2), 0.16f);
            }
        }
        // Arpeggios of the chord in eighth notes, up then down, on the box, softly.
        if (part == Part::AwayBox || (part == Part::Close && inSection < 6)) {
            const int order[8] = {0, 1, 2, 3, 2, 1, 0, 1};
            for (int e = 0; e < 8; ++e)
                mixLooped(loop, bell(noteHz(chord.pad[order[e]] + 12), 0.25, 1.0f, 0.006), at(start + e * kBeat / 2),
                          part == Part::Close ? 0.05f : 0.07f);
        }
    }
    // Echoes of the melody, taken around the loop so the repeat stays seamless.
    const int delay = at(3 * kBeat / 2);
    const size_t n = loop.size();
    for (size_t i = 0; i < n; ++i)
        loop[i] += melody[i] + 0.3f * melody[(i + n - delay) % n] + 0.12f * melody[(i + 2 * n - 2 * delay) % n];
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
