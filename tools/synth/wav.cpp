#include "wav.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {

void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(v & 0xff);
    b.push_back((v >> 8) & 0xff);
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
void putTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

uint32_t get16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t get32(const std::vector<uint8_t>& b, size_t at) { return get16(b, at) | (get16(b, at + 2) << 16); }
bool tagAt(const std::vector<uint8_t>& b, size_t at, const char* tag) {
    return std::equal(tag, tag + 4, b.begin() + static_cast<long>(at));
}

bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

}  // namespace

std::vector<uint8_t> encodeWav(const std::vector<float>& samples, int sampleRate, int bits) {
    const uint32_t bytesPerSample = bits == 8 ? 1 : 2;
    const auto dataSize = static_cast<uint32_t>(samples.size() * bytesPerSample);
    std::vector<uint8_t> b;
    b.reserve(44 + dataSize + 1);
    putTag(b, "RIFF");
    put32(b, 36 + dataSize + (dataSize & 1));
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, static_cast<uint32_t>(sampleRate));
    put32(b, static_cast<uint32_t>(sampleRate) * bytesPerSample);
    put16(b, bytesPerSample);
    put16(b, static_cast<uint32_t>(bits == 8 ? 8 : 16));
    putTag(b, "data");
    put32(b, dataSize);
    for (float s : samples) {
        double v = std::clamp(static_cast<double>(s), -1.0, 1.0);
        if (bits == 8) {
            b.push_back(static_cast<uint8_t>(std::clamp(std::lround(128.0 + v * 127.0), 0L, 255L)));
        } else {
            auto q = static_cast<int16_t>(std::lround(v * 32767.0));
            put16(b, static_cast<uint16_t>(q));
        }
    }
    if (dataSize & 1) b.push_back(0);  // RIFF chunks are padded to an even length
    return b;
}

bool decodeWav(const std::vector<uint8_t>& bytes, Wav& out, std::string* error) {
    if (bytes.size() < 12 || !tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WAVE"))
        return fail(error, "not a RIFF WAVE file");
    bool haveFormat = false;
    int blockAlign = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        uint32_t size = get32(bytes, at + 4);
        size_t body = at + 8;
        if (size > bytes.size() - body) return fail(error, "chunk runs past the end of the file");
        if (tagAt(bytes, at, "fmt ")) {
            if (size < 16) return fail(error, "format chunk too short");
            if (get16(bytes, body) != 1) return fail(error, "not PCM");
            out.channels = static_cast<int>(get16(bytes, body + 2));
            out.sampleRate = static_cast<int>(get32(bytes, body + 4));
            blockAlign = static_cast<int>(get16(bytes, body + 12));
            out.bits = static_cast<int>(get16(bytes, body + 14));
            if ((out.bits != 8 && out.bits != 16) || out.channels < 1 ||
                blockAlign != out.channels * out.bits / 8)
                return fail(error, "unsupported sample layout");
            haveFormat = true;
        } else if (tagAt(bytes, at, "data")) {
            if (!haveFormat) return fail(error, "data chunk before the format chunk");
            size_t frames = size / static_cast<size_t>(blockAlign);
            out.samples.resize(frames);
            for (size_t i = 0; i < frames; ++i) {
                size_t p = body + i * static_cast<size_t>(blockAlign);
                out.samples[i] = out.bits == 8 ? (static_cast<int>(bytes[p]) - 128) / 127.0f
                                               : static_cast<int16_t>(get16(bytes, p)) / 32767.0f;
            }
            return true;
        }
        at = body + size + (size & 1);
    }
    return fail(error, haveFormat ? "no data chunk" : "no format chunk");
}

}  // namespace synth
