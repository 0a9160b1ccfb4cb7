#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp.h"
#include "voices.h"

namespace {

using synth::Buffer;

TEST(Noise, SameSeedSameSequenceOtherSeedOtherSequence) {
    synth::Noise a(7), b(7), c(8);
    int differ = 0;
    for (int i = 0; i < 1000; ++i) {
        float x = a.white();
        EXPECT_EQ(x, b.white());
        EXPECT_GE(x, -1.0f);
        EXPECT_LT(x, 1.0f);
        if (x != c.white()) ++differ;
    }
    EXPECT_GT(differ, 990);
}

TEST(Noise, IsRoughlyCentredAndSpread) {
    synth::Noise n(3);
    double sum = 0, sq = 0;
    const int count = 100000;
    for (int i = 0; i < count; ++i) {
        double x = n.white();
        sum += x;
        sq += x * x;
    }
    EXPECT_NEAR(sum / count, 0.0, 0.01);
    EXPECT_NEAR(sq / count, 1.0 / 3.0, 0.01);  // variance of a uniform [-1, 1)
}

double rmsThroughLowpass(double toneHz, double cutoffHz) {
    synth::Svf filter;
    double sq = 0;
    const int n = synth::kSampleRate;
    for (int i = 0; i < n; ++i) {
        float y = filter.process(synth::sine(toneHz * i / synth::kSampleRate), cutoffHz, 0.707).low;
        if (i > n / 10) sq += y * y;  // skip the settling time
    }
    return std::sqrt(sq / (n - n / 10));
}

TEST(Svf, LowpassPassesLowTonesAndCutsHighOnes) {
    const double low = rmsThroughLowpass(100.0, 1000.0);
    const double high = rmsThroughLowpass(8000.0, 1000.0);
    EXPECT_NEAR(low, std::sqrt(0.5), 0.02);  // a unit sine passes almost whole
    EXPECT_LT(high, low * 0.03);             // two octaves and more above: well over 30 dB down
}

TEST(Svf, BandpassPeaksAtItsCentre) {
    auto bandRms = [](double toneHz) {
        synth::Svf f;
        double sq = 0;
        for (int i = 0; i < synth::kSampleRate / 2; ++i) {
            float y = f.process(synth::sine(toneHz * i / synth::kSampleRate), 1000.0, 4.0).band;
            sq += y * y;
        }
        return sq;
    };
    EXPECT_GT(bandRms(1000.0), 10 * bandRms(250.0));
    EXPECT_GT(bandRms(1000.0), 10 * bandRms(4000.0));
}

TEST(Envelopes, PluckAndSwellShapes) {
    EXPECT_EQ(synth::pluck(-0.1, 0.01, 0.1), 0.0f);
    EXPECT_NEAR(synth::pluck(0.005, 0.01, 0.1), 0.5f, 1e-6);
    EXPECT_NEAR(synth::pluck(0.01 + 0.1, 0.01, 0.1), std::exp(-1.0f), 1e-6);
    EXPECT_EQ(synth::swell(-0.1, 0.1, 0.2, 0.1), 0.0f);
    EXPECT_NEAR(synth::swell(0.05, 0.1, 0.2, 0.1), 0.5f, 1e-6);
    EXPECT_EQ(synth::swell(0.2, 0.1, 0.2, 0.1), 1.0f);
    EXPECT_NEAR(synth::swell(0.35, 0.1, 0.2, 0.1), 0.5f, 1e-5);
    EXPECT_EQ(synth::swell(0.5, 0.1, 0.2, 0.1), 0.0f);
}

TEST(Buffers, MixLoopedWrapsPastTheEnd) {
    Buffer loop(6, 0.0f);
    synth::mixLooped(loop, {1, 2, 3, 4, 5}, 4, 2.0f);
    EXPECT_EQ(loop, (Buffer{6, 8, 10, 0, 2, 4}));
    synth::mixLooped(loop, {1}, 6 + 1);  // an offset beyond the loop wraps too
    EXPECT_EQ(loop[1], 9.0f);
}

TEST(Buffers, MixIntoGrowsAndAdds) {
    Buffer dst = {1, 1};
    synth::mixInto(dst, {1, 2, 3}, 1, 0.5f);
    EXPECT_EQ(dst, (Buffer{1, 1.5f, 1, 1.5f}));
}

TEST(Buffers, FadeEdgesSilencesBothEndsAndNormalizeSetsThePeak) {
    Buffer b(1000, 0.5f);
    synth::fadeEdges(b, 0.005, 0.005);
    EXPECT_EQ(b.front(), 0.0f);
    EXPECT_EQ(b.back(), 0.0f);
    EXPECT_EQ(b[500], 0.5f);
    synth::normalize(b, 0.9f);
    EXPECT_FLOAT_EQ(synth::peakOf(b), 0.9f);
    Buffer quiet(10, 0.0f);
    synth::normalize(quiet, 0.9f);
    EXPECT_EQ(synth::peakOf(quiet), 0.0f);
}

TEST(Voices, BellDiesAwayAndStaysInRange) {
    Buffer b = synth::bell(synth::noteHz(76), 0.3);
    ASSERT_GT(b.size(), static_cast<size_t>(synth::samplesFor(1.0)));
    EXPECT_LT(synth::peakOf(b), 1.6f);  // sum of the partial levels
    Buffer tail(b.end() - synth::samplesFor(0.05), b.end());
    EXPECT_LT(synth::peakOf(tail), 0.01f);
}

TEST(Pitch, NoteNumbersToHertz) {
    EXPECT_DOUBLE_EQ(synth::noteHz(69), 440.0);
    EXPECT_NEAR(synth::noteHz(60), 261.6256, 1e-3);
    EXPECT_NEAR(synth::noteHz(81), 880.0, 1e-9);
}

// The meter's readings for signals whose loudness the EBU R128 measure fixes: a 997 Hz tone
// (the K-weighting's reference, which it leaves as it is) of peak A reads 20 log10(A) - 3.01
// LUFS; silence after it is gated out, and so is a whisper far under it; a sound shorter
// than a block counts over one block.
TEST(Loudness, ReadsTonesAsTheMeasureDefinesThem) {
    auto tone = [](double seconds, double peak) {
        Buffer b(synth::samplesFor(seconds));
        for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<float>(peak) * synth::sine(997.0 * i / synth::kSampleRate);
        return b;
    };
    struct Case {
        const char* what;
        Buffer sound;
        double lufs;
    };
    const Case cases[] = {
        {"tone at -20 dBFS peak", tone(3.0, 0.1), -23.01},
        {"tone at -6 dBFS peak", tone(3.0, 0.5), -9.03},
        {"0.1 s tone: a quarter of a block", tone(0.1, 0.1), -23.01 - 10 * std::log10(4.0)},
    };
    for (const Case& c : cases) EXPECT_NEAR(synth::loudnessOf(c.sound), c.lufs, 0.15) << c.what;
    EXPECT_EQ(synth::loudnessOf(Buffer(synth::samplesFor(1.0), 0.0f)), -HUGE_VAL);

    // Ten seconds of silence after a tone are gated out (averaged in, they would take 6 LU
    // off); only the few blocks that straddle the tone's end count, partly filled.
    Buffer toneThenSilence = tone(3.0, 0.1);
    toneThenSilence.resize(toneThenSilence.size() + synth::samplesFor(10.0), 0.0f);
    EXPECT_NEAR(synth::loudnessOf(toneThenSilence), -23.01, 0.3);

    // A long whisper 54 LU under a tone is gated out as silence is (averaged in, it would
    // pull the reading down by about 10 LU).
    Buffer loudThenSilent = tone(2.0, 0.5), loudThenWhisper = loudThenSilent;
    const Buffer whisper = tone(20.0, 0.001);
    loudThenSilent.resize(loudThenSilent.size() + whisper.size(), 0.0f);
    loudThenWhisper.insert(loudThenWhisper.end(), whisper.begin(), whisper.end());
    EXPECT_NEAR(synth::loudnessOf(loudThenWhisper), synth::loudnessOf(loudThenSilent), 0.05);

    Buffer b = tone(1.0, 0.3);
    synth::setLoudness(b, -30.0);
    EXPECT_NEAR(synth::loudnessOf(b), -30.0, 0.01);
}

}  // namespace
