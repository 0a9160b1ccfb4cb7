/*
 * Keeps finished SVG rasters as checksummed files and hands them back for a matching key. A load
 * tries the rasters read ahead into memory, then the folder; a save writes a header and the pixels
 * through a temporary file. Loads and successful saves append to one list of used names, which
 * trimming spares and which becomes the next start's read-ahead list. The first failure to make or
 * write the folder turns writing off for the run, while loads still try the disk.
 */
#include "platform/render/raster_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/limits.h"

namespace eng {

namespace {

constexpr char kMagic[8] = {'E', 'S', 'C', 'R', 'A', 'S', 'T', 'R'};
// Raise this when FileHeader or the pixel layout changes: readRaster then refuses the old files,
// and a save for the same key replaces them.
constexpr uint32_t kFormat = 1;  // this file layout; another one is stale
constexpr uint32_t kOpaque = 1;

struct FileHeader {
    char magic[8];
    uint32_t format;
    uint32_t flags;
    uint64_t contentHash, contentSize, rasteriser;
    int32_t requestedWidth, width, height, unused;
    uint64_t checksum;  // of this header (with the field 0) and then the pixels
};
// The fields add up to 8 + 8 + 24 + 16 + 8 = 64 bytes, so there is no padding. The struct is
// hashed and written as raw memory, and padding would bring unspecified bytes into the checksum.
static_assert(sizeof(FileHeader) == 64);

constexpr uint64_t kP1 = 0x9E3779B185EBCA87ull, kP2 = 0xC2B2AE3D27D4EB4Full, kP3 = 0x165667B19E3779F9ull;

// r must be 1 to 63; with 0 the right shift would be by 64, which is undefined.
uint64_t rotl(uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }
uint64_t lane(uint64_t h, uint64_t word) { return rotl(h + word * kP2, 31) * kP1; }
// memcpy allows any alignment. The bytes are taken in the machine's own order, so the hash depends
// on it.
uint64_t word64(const unsigned char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// The header is a copy, so clearing its checksum leaves the caller's value to compare with. Its
// hash seeds that of the pixels, so one number covers both.
uint64_t checksumOf(FileHeader header, const Bitmap& bitmap) {
    header.checksum = 0;
    return hashBytes(bitmap.pixels.data(), bitmap.pixels.size() * 4, hashBytes(&header, sizeof header));
}

// Reads exactly `size` bytes; false on an error or a short file.
bool readAll(int fd, void* to, size_t size) {
    auto* p = static_cast<char*>(to);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        // A signal may interrupt the call before any byte has moved; that is retried, while 0 (end
        // of file) is a failure.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n, size -= size_t(n);
    }
    return true;
}

bool writeAll(int fd, const void* from, size_t size) {
    const auto* p = static_cast<const char*>(from);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n, size -= size_t(n);
    }
    return true;
}

char hexDigit(unsigned v) { return "0123456789abcdef"[v & 15]; }

}  // namespace

// File names and checksums both come from here, so changing a constant or a step orphans the files
// already kept. 45 bytes, for example, take one round of 32, one 8-byte word and five single
// bytes.
uint64_t hashBytes(const void* data, size_t size, uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    const unsigned char* const end = p + size;
    uint64_t h;
    if (size >= 32) {
        // Four independent lanes, so that the multiplies overlap.
        uint64_t a = seed + kP1 + kP2, b = seed + kP2, c = seed, d = seed - kP1;
        for (; end - p >= 32; p += 32) {
            a = lane(a, word64(p));
            b = lane(b, word64(p + 8));
            c = lane(c, word64(p + 16));
            d = lane(d, word64(p + 24));
        }
        h = rotl(a, 1) + rotl(b, 7) + rotl(c, 12) + rotl(d, 18);
        for (uint64_t v : {a, b, c, d}) h = (h ^ lane(0, v)) * kP1 + kP3;
    } else {
        h = seed + kP3;
    }
    h += uint64_t(size);
    for (; end - p >= 8; p += 8) h = rotl(h ^ lane(0, word64(p)), 27) * kP1 + kP3;
    for (; p < end; ++p) h = rotl(h ^ (*p * kP3), 11) * kP1;
    // Multiplying carries changes only towards the high bits; these shifts bring them back down to
    // the low ones.
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    return h ^ (h >> 32);
}

RasterKey RasterKey::of(std::string_view svgText, int width, uint64_t rasteriser) {
    return RasterKey{hashBytes(svgText.data(), svgText.size()), svgText.size(), rasteriser, width};
}

namespace {

// Digits go from the highest down (shifts 60, 56 ... 0), so leading zeros stay and the hash part
// is 16 long, as isRasterName expects. Content size and rasteriser are not in the name: keys that
// differ only there share a file, and sameKey tells them apart.
std::string fileName(const RasterKey& key) {
    std::string name(16, '0');
    for (int i = 0; i < 16; ++i) name[size_t(i)] = hexDigit(unsigned(key.contentHash >> (60 - 4 * i)));
    return name + "-" + std::to_string(key.width) + ".raster";
}

// A raster file whole: its header makes sense, its size matches and its checksum holds.
bool readRaster(const std::string& path, RasterKey& key, Bitmap& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // The order matters: the header is read before its fields are tested, and the sides and file
    // size are checked before memory is taken for the pixels. A 100 x 50 picture needs a file of
    // exactly 64 + 20000 = 20064 bytes.
    struct stat st {};
    FileHeader h{};
    bool ok = ::fstat(fd, &st) == 0 && readAll(fd, &h, sizeof h) && std::memcmp(h.magic, kMagic, 8) == 0 &&
              h.format == kFormat && h.width > 0 && h.height > 0 && h.width <= kMaxPictureSide &&
              h.height <= kMaxPictureSide &&
              uint64_t(st.st_size) == sizeof h + uint64_t(h.width) * uint64_t(h.height) * 4;
    Bitmap bitmap;
    if (ok) {
        bitmap = Bitmap(h.width, h.height);
        ok = readAll(fd, bitmap.pixels.data(), bitmap.pixels.size() * 4) && checksumOf(h, bitmap) == h.checksum;
    }
    if (ok) ::futimens(fd, nullptr);  // used now: the last to go when the folder is trimmed
    ::close(fd);
    if (!ok) return false;
    bitmap.opaque = (h.flags & kOpaque) != 0;
    key = RasterKey{h.contentHash, h.contentSize, h.rasteriser, h.requestedWidth};
    // Reached only after every check, so a failed read leaves key and out as they were.
    out = std::move(bitmap);
    return true;
}

bool sameKey(const RasterKey& a, const RasterKey& b) {
    return a.contentHash == b.contentHash && a.contentSize == b.contentSize && a.rasteriser == b.rasteriser &&
           a.width == b.width;
}

// A name in start.list is one this store makes, never a path elsewhere.
bool isRasterName(const std::string& name) {
    const size_t dash = name.find('-');
    // The shortest name is 16 digits, a dash, one digit and the 7-character suffix: 25.
    if (dash != 16 || name.size() < 25 || name.compare(name.size() - 7, 7, ".raster") != 0) return false;
    for (size_t i = 0; i < name.size() - 7; ++i)
        if (i != dash && !std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

constexpr size_t kMaxListed = 32;  // a first frame's pictures; more is not a list this store wrote

}  // namespace

std::string RasterStore::pathFor(const RasterKey& key) const {
    return (std::filesystem::path(dir_) / fileName(key)).string();
}

std::string RasterStore::listPath() const { return (std::filesystem::path(dir_) / "start.list").string(); }

bool RasterStore::load(const RasterKey& key, Bitmap& out) {
    const std::string name = fileName(key);
    auto ahead = prefetched_.find(name);
    if (ahead != prefetched_.end()) {
        const bool ok = sameKey(ahead->second.key, key);
        if (ok) out = std::move(ahead->second.bitmap);
        // Taken or mismatched, the entry goes; a later load of this key reads the file.
        prefetched_.erase(ahead);
        if (ok) {
            used_.push_back(name);
            return true;
        }
    }
    RasterKey found;
    Bitmap bitmap;
    if (!readRaster(pathFor(key), found, bitmap) || !sameKey(found, key)) return false;
    out = std::move(bitmap);
    used_.push_back(name);
    return true;
}

void RasterStore::prefetchStart() {
    if (dir_.empty()) return;
    std::ifstream in(listPath());
    for (std::string name; std::getline(in, name) && listed_.size() < kMaxListed;) {
        if (!isRasterName(name)) continue;
        // Listed even if its file cannot be read, because rememberStart compares against what the
        // list says.
        listed_.push_back(name);
        Kept kept;
        if (readRaster((std::filesystem::path(dir_) / name).string(), kept.key, kept.bitmap))
            prefetched_[name] = std::move(kept);
    }
}

void RasterStore::rememberStart() {
    if (std::exchange(remembered_, true)) return;
    prefetched_.clear();
    if (used_.size() > kMaxListed) used_.resize(kMaxListed);
    // The comparison includes order, so the same pictures used in another order rewrite the list.
    if (used_ == listed_ || used_.empty() || disabled_ || !makeDir()) return;
    std::string text;
    for (const std::string& name : used_) text += name + "\n";
    writeAtomically(listPath(), [&](int fd) { return writeAll(fd, text.data(), text.size()); });
}

void RasterStore::fail(const std::string& why) {
    // save and rememberStart test this before touching the folder, which keeps the message to one.
    disabled_ = true;
    const std::string message = "picture cache " + dir_ + " cannot be used (" + why +
                                "): pictures are rasterised again at every start";
    if (log_) log_(message);
    else std::fprintf(stderr, "render: %s\n", message.c_str());
}

bool RasterStore::makeDir() {
    if (dirMade_) return true;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec || !std::filesystem::is_directory(dir_, ec)) {
        fail(ec ? ec.message() : "not a folder");
        return false;
    }
    return dirMade_ = true;
}

bool RasterStore::writeAtomically(const std::string& path, const std::function<bool(int fd)>& write) {
    // The process id keeps two runs from writing the same temporary file, and staying beside the
    // target keeps the rename within one folder.
    const std::string temp = path + "." + std::to_string(::getpid()) + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail(std::strerror(errno));
        return false;
    }
    // Cleared so that an older error is not reported when a write returns 0 without setting errno.
    errno = 0;
    bool ok = write(fd);
    int error = ok ? 0 : (errno ? errno : ENOSPC);  // a write of 0 bytes is a full disk
    // Closing can report a delayed write error, so it is checked before the rename; an earlier
    // error is kept.
    if (::close(fd) != 0 && ok) ok = false, error = errno;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false, error = errno;
    if (!ok) {
        ::unlink(temp.c_str());
        fail(std::strerror(error));
    }
    return ok;
}

// Files used by this run count towards the total but are not candidates, so the folder may stay
// above the limit.
void RasterStore::trim(uint64_t limit) {
    namespace fs = std::filesystem;
    struct File {
        fs::file_time_type used;
        uint64_t bytes;
        fs::path path;
    };
    std::vector<File> files;
    uint64_t total = 0;
    std::error_code ec;
    const auto dayAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        std::error_code fileError;
        const auto used = fs::last_write_time(path, fileError);
        if (fileError) continue;
        if (path.extension() == ".tmp") {
            // A newer one may belong to another run that is still saving.
            if (used < dayAgo) fs::remove(path, fileError);  // left by a run that stopped mid-save
            continue;
        }
        if (!isRasterName(name)) continue;
        const uint64_t bytes = fs::file_size(path, fileError);
        if (fileError) continue;
        total += bytes;
        if (std::find(used_.begin(), used_.end(), name) == used_.end()) files.push_back({used, bytes, path});
    }
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.used < b.used; });
    for (const File& f : files) {
        if (total <= limit) break;
        std::error_code removeError;
        // Only a file really removed lowers the total; otherwise the next oldest is tried.
        if (fs::remove(f.path, removeError)) total -= f.bytes;
    }
}

void RasterStore::save(const RasterKey& key, const Bitmap& bitmap) {
    if (disabled_ || bitmap.empty() || dir_.empty() || !makeDir()) return;
    // Room for this one; the folder is read once a run, when the first raster is saved.
    const uint64_t bytes = sizeof(FileHeader) + bitmap.pixels.size() * 4;
    // The min stops the unsigned subtraction from wrapping: a raster larger than maxBytes_ gives a
    // limit of 0. A 1000 x 500 one takes 2000064 bytes off the limit.
    if (!std::exchange(trimmed_, true)) trim(maxBytes_ - std::min(maxBytes_, bytes));
    FileHeader h{};
    std::memcpy(h.magic, kMagic, 8);
    h.format = kFormat;
    h.flags = bitmap.opaque ? kOpaque : 0;
    h.contentHash = key.contentHash;
    h.contentSize = key.contentSize;
    h.rasteriser = key.rasteriser;
    h.requestedWidth = key.width;
    h.width = bitmap.width;
    h.height = bitmap.height;
    h.checksum = checksumOf(h, bitmap);
    if (writeAtomically(pathFor(key), [&](int fd) {
            return writeAll(fd, &h, sizeof h) && writeAll(fd, bitmap.pixels.data(), bitmap.pixels.size() * 4);
        }))
        used_.push_back(fileName(key));
}

}  // namespace eng
