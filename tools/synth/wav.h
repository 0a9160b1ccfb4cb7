// Mono PCM WAV files: the 44-byte RIFF header followed by 8-bit unsigned or 16-bit signed
// little-endian samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

// Encodes samples in [-1, 1] (values beyond are clamped) at `bits` 8 or 16.
std::vector<uint8_t> encodeWav(const std::vector<float>& samples, int sampleRate, int bits);

struct Wav {
    int sampleRate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<float> samples;  // first channel, scaled back to [-1, 1]
};

// Reads a PCM WAV (any chunk order, unknown chunks skipped). On failure returns false and,
// when `error` is given, says why.
bool decodeWav(const std::vector<uint8_t>& bytes, Wav& out, std::string* error = nullptr);

}  // namespace synth
