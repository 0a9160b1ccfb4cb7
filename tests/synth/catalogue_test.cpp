#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>
#include <set>
#include <string>

#include "catalogue.h"
#include "wav.h"

namespace synth {
// Test names and failure messages show the sound's name instead of the record's bytes.
void PrintTo(const SoundRecipe& r, std::ostream* os) { *os << r.name; }
}  // namespace synth

namespace {

using synth::Buffer;

std::vector<synth::SoundRecipe> recipes(bool loops) {
    std::vector<synth::SoundRecipe> out;
    for (const auto& r : synth::catalogue())
        if (r.loops == loops) out.push_back(r);
    return out;
}

auto nameOf = [](const auto& info) { return info.param.name; };

class EachSound : public ::testing::TestWithParam<synth::SoundRecipe> {};

TEST_P(EachSound, RendersTheSameSamplesEveryTime) {
    const auto& r = GetParam();
    EXPECT_EQ(r.render(), r.render());
}

TEST_P(EachSound, IsAudibleAndNeverClipsAtItsLoudness) {
    Buffer b = synth::renderSound(GetParam());
    ASSERT_FALSE(b.empty());
    // Audible by its loudness rather than its peak: the refused press is soft by design.
    EXPECT_GT(synth::loudnessOf(b), -30.0);
    EXPECT_LE(synth::peakOf(b), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EachSound, ::testing::ValuesIn(synth::catalogue()), nameOf);

class EachEffect : public ::testing::TestWithParam<synth::SoundRecipe> {};

TEST_P(EachEffect, StartsAndStopsWithoutAClick) {
    Buffer b = synth::renderSound(GetParam());
    EXPECT_LT(std::fabs(b.front()), 0.02f);
    EXPECT_LT(std::fabs(b.back()), 0.02f);
    EXPECT_LT(b.size(), static_cast<size_t>(synth::samplesFor(2.5)));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EachEffect, ::testing::ValuesIn(recipes(false)), nameOf);

class EachLoop : public ::testing::TestWithParam<synth::SoundRecipe> {};

// The music is a piece of two to three minutes, not a short loop heard hundreds of times.
TEST_P(EachLoop, JoinsWithoutAJumpOrAFade) {
    Buffer b = synth::renderSound(GetParam());
    EXPECT_GE(b.size(), static_cast<size_t>(synth::samplesFor(120.0)));
    EXPECT_LE(b.size(), static_cast<size_t>(synth::samplesFor(180.0)));
    // The step from the last sample back to the first must look like any other step.
    double stepSq = 0;
    for (size_t i = 1; i < b.size(); ++i) stepSq += (b[i] - b[i - 1]) * (b[i] - b[i - 1]);
    double stepRms = std::sqrt(stepSq / (b.size() - 1));
    EXPECT_LT(std::fabs(b.front() - b.back()), 4 * stepRms);
    // And the loop must not fade in or out: its first and last quarter second carry sound.
    auto rms = [&](size_t from, size_t n) {
        double s = 0;
        for (size_t i = from; i < from + n; ++i) s += b[i] * b[i];
        return std::sqrt(s / n);
    };
    const size_t quarter = synth::samplesFor(0.25);
    const double whole = rms(0, b.size());
    EXPECT_GT(rms(0, quarter), 0.4 * whole);
    EXPECT_GT(rms(b.size() - quarter, quarter), 0.4 * whole);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EachLoop, ::testing::ValuesIn(recipes(true)), nameOf);

TEST(Catalogue, NamesAreUniqueAndLookedUpExactly) {
    std::set<std::string> names;
    for (const auto& r : synth::catalogue()) {
        EXPECT_TRUE(names.insert(r.name).second) << r.name;
        EXPECT_TRUE(r.bits == 8 || r.bits == 16) << r.name;
        EXPECT_EQ(synth::findRecipe(r.name), &r);
    }
    // "Clk_snd" and "clk_snd" are two different sounds.
    ASSERT_NE(synth::findRecipe("Clk_snd"), nullptr);
    ASSERT_NE(synth::findRecipe("clk_snd"), nullptr);
    EXPECT_NE(synth::findRecipe("Clk_snd")->render(), synth::findRecipe("clk_snd")->render());
    EXPECT_EQ(synth::findRecipe("CLK_SND"), nullptr);
    EXPECT_EQ(synth::findRecipe(""), nullptr);
}

// Even uncompressed the effects stay small (the served MP3s are held to their budget in the
// content tests; the music, minutes long, is counted there).
TEST(Catalogue, EffectFilesTogetherFitTheDownloadBudget) {
    size_t total = 0;
    for (const auto& r : recipes(false)) total += synth::encodeWav(synth::renderSound(r), synth::kSampleRate, r.bits).size();
    EXPECT_LT(total, 600u * 1024u);
}

}  // namespace
