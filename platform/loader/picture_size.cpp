#include "platform/loader/picture_size.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace eng {

namespace {

// The root element of an SVG file is expected within this many bytes.
constexpr size_t kSvgHeadBytes = 64 * 1024;

std::string lowerExtension(const std::string& file) {
    const auto dot = file.find_last_of('.');
    const auto slash = file.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = file.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// A file opened for reading, closed with its owner. Plain descriptors: a picture's head is
// read in one or two calls, and a stdio stream would add its own buffer and state to each.
class File {
public:
    explicit File(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~File() {
        if (fd_ >= 0) ::close(fd_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    explicit operator bool() const { return fd_ >= 0; }

    // Appends up to `want` more bytes to `bytes`; false at the end of the file or on an error.
    bool readMore(std::string& bytes, size_t want) const {
        const size_t at = bytes.size();
        bytes.resize(at + want);
        size_t got = 0;
        while (got < want) {
            const ssize_t n = ::read(fd_, bytes.data() + at + got, want - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        bytes.resize(at + got);
        return got == want;
    }

private:
    int fd_;
};

uint32_t bigEndian32(std::string_view b, size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
           (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Skips the XML declaration, comments, processing instructions and the doctype before the root.
size_t skipProlog(std::string_view s) {
    size_t i = 0;
    if (s.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
    for (;;) {
        while (i < s.size() && isSpace(s[i])) ++i;
        if (s.substr(i, 4) == "<!--") {
            const auto end = s.find("-->", i + 4);
            if (end == std::string_view::npos) return std::string_view::npos;
            i = end + 3;
        } else if (s.substr(i, 2) == "<?") {
            const auto end = s.find("?>", i + 2);
            if (end == std::string_view::npos) return std::string_view::npos;
            i = end + 2;
        } else if (s.substr(i, 2) == "<!") {  // doctype, possibly with an internal subset [...]
            int bracket = 0;
            size_t j = i + 2;
            for (; j < s.size(); ++j) {
                if (s[j] == '[') ++bracket;
                else if (s[j] == ']') --bracket;
                else if (s[j] == '>' && bracket <= 0) break;
            }
            if (j >= s.size()) return std::string_view::npos;
            i = j + 1;
        } else {
            return i;
        }
    }
}

// The root's attributes that give its size, as written; the last of equal names wins.
struct SizeAttributes {
    std::optional<std::string_view> width, height, viewBox;

    void set(std::string_view key, std::string_view value) {
        if (key == "width") width = value;
        else if (key == "height") height = value;
        else if (key == "viewBox") viewBox = value;
    }
};

// The start tag that begins at `s[i] == '<'`; false when the tag is cut off.
bool readStartTag(std::string_view s, size_t i, std::string_view& tag, SizeAttributes& attrs) {
    ++i;
    const size_t nameStart = i;
    while (i < s.size() && !isSpace(s[i]) && s[i] != '>' && s[i] != '/') ++i;
    tag = s.substr(nameStart, i - nameStart);
    for (;;) {
        while (i < s.size() && isSpace(s[i])) ++i;
        if (i >= s.size()) return false;
        if (s[i] == '>' || s[i] == '/') return true;
        const size_t keyStart = i;
        while (i < s.size() && !isSpace(s[i]) && s[i] != '=' && s[i] != '>') ++i;
        const std::string_view key = s.substr(keyStart, i - keyStart);
        while (i < s.size() && isSpace(s[i])) ++i;
        if (i >= s.size()) return false;
        if (s[i] != '=') {  // an attribute without a value; not valid XML, but harmless here
            attrs.set(key, "");
            continue;
        }
        ++i;
        while (i < s.size() && isSpace(s[i])) ++i;
        if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) return false;
        const char quote = s[i++];
        const auto end = s.find(quote, i);
        if (end == std::string_view::npos) return false;
        attrs.set(key, s.substr(i, end - i));
        i = end + 1;
    }
}

// A root element's width or height as written.
struct SvgLength {
    enum Kind { kNone, kPixels, kBad } kind = kNone;
    double pixels = 0;
};

// A length such as "640", "640px", "12.5mm"; none for percentages and unknown units (the
// viewBox gives the size then); bad for a number that is no size (infinite, NaN, 0 or less).
SvgLength svgLength(std::string_view text) {
    const std::string v(text);
    const char* begin = v.c_str();
    char* end = nullptr;
    const double n = std::strtod(begin, &end);
    if (end == begin) return {};
    std::string unit(end);
    unit.erase(std::remove_if(unit.begin(), unit.end(), [](char c) { return isSpace(c); }), unit.end());
    static const std::map<std::string, double> perUnit = {
        {"", 1}, {"px", 1}, {"pt", 96.0 / 72}, {"pc", 16}, {"mm", 96 / 25.4}, {"cm", 96 / 2.54}, {"in", 96}};
    const auto it = perUnit.find(unit);
    if (!std::isfinite(n) || n <= 0) return {unit == "%" || it != perUnit.end() ? SvgLength::kBad : SvgLength::kNone, 0};
    if (it == perUnit.end()) return {};
    return {SvgLength::kPixels, n * it->second};
}

std::optional<std::pair<double, double>> viewBoxSize(std::string_view text) {
    const std::string v(text);
    std::vector<double> numbers;
    const char* p = v.c_str();
    while (*p && numbers.size() < 5) {
        while (*p && (isSpace(*p) || *p == ',')) ++p;
        if (!*p) break;
        char* end = nullptr;
        const double n = std::strtod(p, &end);
        if (end == p) return std::nullopt;
        numbers.push_back(n);
        p = end;
    }
    if (numbers.size() != 4 || !std::isfinite(numbers[2]) || !std::isfinite(numbers[3]) ||
        numbers[2] <= 0 || numbers[3] <= 0)
        return std::nullopt;
    return std::make_pair(numbers[2], numbers[3]);
}

// The sides of a picture, at most this many pixels, as a PNG header may give.
constexpr double kMaxSide = 1 << 20;

std::string sizeText(double w, double h) {
    char text[64];
    std::snprintf(text, sizeof text, "%gx%g", w, h);
    return text;
}

// Whole pixels, or none with `error` for a size that no picture could have: not finite, less
// than half a pixel (nothing once rounded) or beyond kMaxSide (whatever the lengths and the
// viewBox multiply to).
std::optional<PictureSize> svgPixels(double w, double h, std::string& error) {
    const auto sane = [](double v) { return std::isfinite(v) && v >= 0.5 && v <= kMaxSide; };
    if (!sane(w) || !sane(h)) {
        error = "the <svg> element gives an impossible size " + sizeText(w, h);
        return std::nullopt;
    }
    return PictureSize{static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
}

}  // namespace

std::optional<PictureSize> pngSize(std::string_view head, std::string& error) {
    static constexpr std::string_view signature("\x89PNG\r\n\x1a\n", 8);
    if (head.size() < 24 || head.substr(0, 8) != signature || head.substr(12, 4) != "IHDR") {
        error = "not a PNG file";
        return std::nullopt;
    }
    const uint32_t w = bigEndian32(head, 16), h = bigEndian32(head, 20);
    if (w == 0 || h == 0 || w > (1u << 20) || h > (1u << 20)) {
        error = "PNG header gives an impossible size " + std::to_string(w) + "x" + std::to_string(h);
        return std::nullopt;
    }
    return PictureSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<PictureSize> svgSize(std::string_view head, std::string& error) {
    const size_t start = skipProlog(head);
    std::string_view tag;
    SizeAttributes attrs;
    if (start == std::string_view::npos || start >= head.size() || head[start] != '<' ||
        !readStartTag(head, start, tag, attrs) || (tag != "svg" && !tag.ends_with(":svg"))) {
        error = "no <svg> root element";
        return std::nullopt;
    }
    SvgLength w, h;
    if (attrs.width) w = svgLength(*attrs.width);
    if (attrs.height) h = svgLength(*attrs.height);
    if (w.kind == SvgLength::kBad || h.kind == SvgLength::kBad) {
        error = std::string("the <svg> element's ") + (w.kind == SvgLength::kBad ? "width" : "height") +
                " is not a length above 0";
        return std::nullopt;
    }
    const bool hasW = w.kind == SvgLength::kPixels, hasH = h.kind == SvgLength::kPixels;
    std::optional<std::pair<double, double>> box;
    if (attrs.viewBox) box = viewBoxSize(*attrs.viewBox);
    if (hasW && hasH) return svgPixels(w.pixels, h.pixels, error);
    if (box) {
        // One given length keeps the viewBox's aspect ratio; none uses the viewBox as pixels.
        if (hasW) return svgPixels(w.pixels, w.pixels * box->second / box->first, error);
        if (hasH) return svgPixels(h.pixels * box->first / box->second, h.pixels, error);
        return svgPixels(box->first, box->second, error);
    }
    error = "the <svg> element has neither width and height nor a viewBox";
    return std::nullopt;
}

std::optional<PictureSize> readPictureSize(const std::string& file, std::string& error) {
    const std::string ext = lowerExtension(file);
    if (ext != "png" && ext != "svg") {
        error = "unsupported picture format (expected .png or .svg)";
        return std::nullopt;
    }
    const File in(file);
    if (!in) {
        error = "cannot read the file";
        return std::nullopt;
    }
    std::string head;
    if (ext == "png") {
        in.readMore(head, 24);
        return pngSize(head, error);
    }
    // Read in growing steps, and only until the root element's start tag is whole: most
    // files are far longer than their head, and a buffer of the whole limit would be cleared
    // for each of them (at start-up, for every picture). A size found in a head is the size
    // found in the whole file: the start tag it was read from is complete.
    for (size_t step = 512;; step *= 2) {
        const bool more = in.readMore(head, std::min(step, kSvgHeadBytes - head.size()));
        std::string headError;
        if (auto size = svgSize(head, headError)) return size;
        if (!more || head.size() >= kSvgHeadBytes) {
            error = std::move(headError);
            return std::nullopt;
        }
    }
}

}  // namespace eng
