// A whole file read into memory, for the loader's scene and included files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace eng {

// The file's bytes, or nothing when it cannot be opened or a read fails. Plain C stdio in
// large blocks straight into the string: a file stream costs more than the reading in the
// web build (its locale set-up and tear-down) and pulls the iostream code into the module.
std::optional<std::string> readFileBytes(const std::string& path);

// What a path names, links followed, from one status call.
enum class FileKind { Missing, Regular, Directory, Other, Unreadable };
struct FileStatus {
    FileKind kind = FileKind::Missing;
    uint64_t size = 0;  // of a regular file
};
FileStatus fileStatus(const std::string& path);

// The size of `path` when it is a regular file (links followed), else none: what
// std::filesystem's is_regular_file and file_size tell, from one status call.
std::optional<uint64_t> regularFileSize(const std::string& path);

// Why `path`, of that kind, cannot be read as a file: "missing file 'P'", "'P' is a
// directory", "'P' is not a regular file" (a pipe, a device, a socket), "cannot read 'P'".
std::string notAFileProblem(const std::string& path, FileKind kind);

}  // namespace eng
