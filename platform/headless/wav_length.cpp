#include "platform/headless/wav_length.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace eng {

namespace {
uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
}  // namespace

double wavLengthSeconds(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return -1;
    uint32_t byteRate = 0;
    unsigned char chunk[8];
    // Chunks in any order; "fmt " gives the bytes per second, "data" the sample bytes.
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        const uint32_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[12];
            if (size < 12 || !in.read(reinterpret_cast<char*>(fmt), 12)) return -1;
            byteRate = le32(fmt + 8);
            in.seekg(std::streamoff(size - 12 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            return byteRate > 0 ? double(size) / byteRate : -1;
        } else {
            in.seekg(std::streamoff(size) + (size & 1), std::ios::cur);
        }
    }
    return -1;
}

}  // namespace eng
