#include "platform/loader/file_bytes.h"

#include <sys/stat.h>

#include <cerrno>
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

FileStatus fileStatus(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {errno == ENOENT || errno == ENOTDIR ? FileKind::Missing : FileKind::Unreadable, 0};
    if (S_ISREG(st.st_mode)) return {FileKind::Regular, static_cast<uint64_t>(st.st_size)};
    return {S_ISDIR(st.st_mode) ? FileKind::Directory : FileKind::Other, 0};
}

std::optional<uint64_t> regularFileSize(const std::string& path) {
    const FileStatus s = fileStatus(path);
    if (s.kind != FileKind::Regular) return std::nullopt;
    return s.size;
}

std::string notAFileProblem(const std::string& path, FileKind kind) {
    switch (kind) {
    case FileKind::Directory: return "'" + path + "' is a directory";
    case FileKind::Other: return "'" + path + "' is not a regular file";
    case FileKind::Unreadable: return "cannot read '" + path + "'";
    case FileKind::Missing:
    case FileKind::Regular: break;
    }
    return "missing file '" + path + "'";
}

}  // namespace eng
