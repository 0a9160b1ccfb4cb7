#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "wav.h"

namespace {

uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t u16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

struct Depth {
    int bits;
    float step;  // one quantisation step in [-1, 1] units
};

class WavDepth : public ::testing::TestWithParam<Depth> {};

TEST_P(WavDepth, HeaderDescribesMonoPcmAtTheGivenRate) {
    const Depth d = GetParam();
    std::vector<float> samples(101, 0.25f);  // odd count: 8-bit data needs a pad byte
    auto bytes = synth::encodeWav(samples, 22050, d.bits);
    const uint32_t dataSize = 101u * d.bits / 8;
    EXPECT_EQ(bytes.size() % 2, 0u);
    EXPECT_EQ(u32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(u16(bytes, 20), 1);  // PCM
    EXPECT_EQ(u16(bytes, 22), 1);  // mono
    EXPECT_EQ(u32(bytes, 24), 22050u);
    EXPECT_EQ(u32(bytes, 28), 22050u * d.bits / 8);
    EXPECT_EQ(u16(bytes, 32), d.bits / 8);
    EXPECT_EQ(u16(bytes, 34), d.bits);
    EXPECT_EQ(u32(bytes, 40), dataSize);
}

TEST_P(WavDepth, RoundTripKeepsValuesWithinOneStepAndClampsOverload) {
    const Depth d = GetParam();
    const std::vector<float> in = {-1.0f, -0.5f, 0.0f, 0.25f, 0.999f, 1.0f, 1.5f, -2.0f};
    const std::vector<float> expect = {-1.0f, -0.5f, 0.0f, 0.25f, 0.999f, 1.0f, 1.0f, -1.0f};
    synth::Wav out;
    std::string error;
    ASSERT_TRUE(synth::decodeWav(synth::encodeWav(in, 22050, d.bits), out, &error)) << error;
    EXPECT_EQ(out.sampleRate, 22050);
    EXPECT_EQ(out.channels, 1);
    EXPECT_EQ(out.bits, d.bits);
    ASSERT_EQ(out.samples.size(), in.size());
    for (size_t i = 0; i < in.size(); ++i) EXPECT_NEAR(out.samples[i], expect[i], d.step) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(Bits, WavDepth, ::testing::Values(Depth{8, 1.0f / 127}, Depth{16, 1.0f / 32767}),
                         [](const auto& info) { return std::to_string(info.param.bits) + "bit"; });

TEST(WavWrite, SilenceIsTheMidpointCode) {
    auto b8 = synth::encodeWav({0.0f}, 22050, 8);
    auto b16 = synth::encodeWav({0.0f}, 22050, 16);
    EXPECT_EQ(b8[44], 128);
    EXPECT_EQ(u16(b16, 44), 0);
}

// A hand-made file: RIFF header, a LIST chunk of odd length (padded), fmt, data.
std::vector<uint8_t> fileWithExtraChunk() {
    std::vector<uint8_t> good = synth::encodeWav({0.5f, -0.5f}, 11025, 16);
    std::vector<uint8_t> out(good.begin(), good.begin() + 12);
    const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    out.insert(out.end(), list, list + sizeof list);
    out.insert(out.end(), good.begin() + 12, good.end());
    return out;
}

TEST(WavRead, SkipsUnknownChunksWithTheirPadding) {
    synth::Wav out;
    std::string error;
    ASSERT_TRUE(synth::decodeWav(fileWithExtraChunk(), out, &error)) << error;
    EXPECT_EQ(out.sampleRate, 11025);
    ASSERT_EQ(out.samples.size(), 2u);
    EXPECT_NEAR(out.samples[0], 0.5f, 1e-4);
    EXPECT_NEAR(out.samples[1], -0.5f, 1e-4);
}

TEST(WavRead, RejectsMalformedFiles) {
    const std::vector<uint8_t> good = synth::encodeWav({0.1f, 0.2f, 0.3f}, 22050, 16);
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> b = good;
        for (size_t i = 0; i < bytes.size(); ++i) b[at + i] = bytes[i];
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"not RIFF", with(0, {'R', 'I', 'F', 'X'})},
        {"not WAVE", with(8, {'A', 'V', 'I', ' '})},
        {"not PCM", with(20, {3, 0})},
        {"24-bit samples", with(34, {24, 0})},
        {"block size does not match", with(32, {4, 0})},
        {"data chunk longer than the file", with(40, {0xff, 0xff, 0, 0})},
        {"format chunk renamed, so data comes first", with(12, {'f', 'm', 'x', ' '})},
        {"cut inside the format chunk", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
    };
    for (const Case& c : cases) {
        synth::Wav out;
        std::string error;
        EXPECT_FALSE(synth::decodeWav(c.bytes, out, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

}  // namespace
