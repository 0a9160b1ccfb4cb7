#include "platform/loader/file_bytes.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace eng {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::optional<std::string> readFileBytes(const std::string& path) {
    const std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path.c_str(), "rb"));
    if (!in) return std::nullopt;
    std::string bytes;
    // The size when the file can tell it, so that the string is sized once.
    if (std::fseek(in.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(in.get());
        if (size > 0) bytes.reserve(static_cast<size_t>(size));
        std::rewind(in.get());
    }
    char block[16384];
    for (size_t n; (n = std::fread(block, 1, sizeof block, in.get())) > 0;) bytes.append(block, n);
    if (std::ferror(in.get())) return std::nullopt;
    return bytes;
}

std::optional<uint64_t> regularFileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

}  // namespace eng
