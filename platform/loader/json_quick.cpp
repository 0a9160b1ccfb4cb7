#include "platform/loader/json_quick.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace eng {

namespace {

using Json = nlohmann::json;

class QuickReader {
public:
    QuickReader(std::string_view text, int maxDepth, JsonObjectLines* lines)
        : p_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth), lines_(lines) {}

    bool document(Json& out) {
        skipSpace();
        if (!value(out, 0)) return false;
        skipSpace();
        return p_ == end_;
    }

private:
    void skipSpace() {
        // Strings hold no raw line breaks: the lines are counted here alone.
        for (; p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'); ++p_)
            if (*p_ == '\n') ++line_;
    }

    bool literal(std::string_view word) {
        if (static_cast<size_t>(end_ - p_) < word.size() || std::memcmp(p_, word.data(), word.size()) != 0) return false;
        p_ += word.size();
        return true;
    }

    bool value(Json& out, int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return object(out, depth + 1);
            case '[': return array(out, depth + 1);
            case '"': {
                std::string s;
                if (!string(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't': out = true; return literal("true");
            case 'f': out = false; return literal("false");
            case 'n': out = nullptr; return literal("null");
            default: return number(out);
        }
    }

    bool object(Json& out, int depth) {
        if (depth > maxDepth_) return false;
        ++p_;
        out = Json::object();
        auto& members = out.get_ref<Json::object_t&>();
        if (lines_) (*lines_)[&members] = line_;
        skipSpace();
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        for (;;) {
            skipSpace();
            std::string key;
            if (p_ == end_ || *p_ != '"' || !string(key)) return false;
            skipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            skipSpace();
            Json v;
            if (!value(v, depth)) return false;
            members.insert_or_assign(std::move(key), std::move(v));  // the last of equal keys wins
            skipSpace();
            if (p_ == end_) return false;
            if (*p_ == '}') {
                ++p_;
                return true;
            }
            if (*p_++ != ',') return false;
        }
    }

    bool array(Json& out, int depth) {
        if (depth > maxDepth_) return false;
        ++p_;
        out = Json::array();
        auto& elements = out.get_ref<Json::array_t&>();
        skipSpace();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        for (;;) {
            skipSpace();
            elements.emplace_back();
            if (!value(elements.back(), depth)) return false;
            skipSpace();
            if (p_ == end_) return false;
            if (*p_ == ']') {
                ++p_;
                return true;
            }
            if (*p_++ != ',') return false;
        }
    }

    // The bytes of one well-formed UTF-8 sequence at `p_` beyond its first byte, or -1.
    int utf8Tail() const {
        const auto byte = [this](ptrdiff_t i) { return p_ + i < end_ ? static_cast<unsigned char>(p_[i]) : 0u; };
        const unsigned b0 = byte(0);
        const auto in = [](unsigned b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
        if (in(b0, 0xC2, 0xDF)) return in(byte(1), 0x80, 0xBF) ? 1 : -1;
        if (b0 >= 0xE0 && b0 <= 0xEF) {
            const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80, hi = b0 == 0xED ? 0x9F : 0xBF;
            return in(byte(1), lo, hi) && in(byte(2), 0x80, 0xBF) ? 2 : -1;
        }
        if (b0 >= 0xF0 && b0 <= 0xF4) {
            const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80, hi = b0 == 0xF4 ? 0x8F : 0xBF;
            return in(byte(1), lo, hi) && in(byte(2), 0x80, 0xBF) && in(byte(3), 0x80, 0xBF) ? 3 : -1;
        }
        return -1;
    }

    // A string at `p_ == '"'`. Runs without escapes are copied whole; \u escapes are left to
    // the library.
    bool string(std::string& out) {
        ++p_;
        const char* run = p_;
        for (;;) {
            if (p_ == end_) return false;
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out.append(run, p_);
                ++p_;
                return true;
            }
            if (c < 0x20) return false;
            if (c == '\\') {
                out.append(run, p_);
                if (++p_ == end_) return false;
                switch (*p_) {
                    case '"': out += '"'; break;
                    case '\\': out += '\\'; break;
                    case '/': out += '/'; break;
                    case 'b': out += '\b'; break;
                    case 'f': out += '\f'; break;
                    case 'n': out += '\n'; break;
                    case 'r': out += '\r'; break;
                    case 't': out += '\t'; break;
                    default: return false;
                }
                run = ++p_;
                continue;
            }
            if (c < 0x80) {
                ++p_;
                continue;
            }
            const int tail = utf8Tail();
            if (tail < 0) return false;
            p_ += 1 + tail;
        }
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, converted as the library converts it:
    // an integer without a sign is unsigned, one with a sign signed, and one out of range of
    // either a double; a number beyond a double's range is the library's to report.
    bool number(Json& out) {
        const char* start = p_;
        const auto digits = [this] {
            const char* from = p_;
            while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
            return p_ > from;
        };
        const bool negative = p_ < end_ && *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_) return false;
        if (*p_ == '0') ++p_;
        else if (!digits()) return false;
        bool integral = true;
        if (p_ < end_ && *p_ == '.') {
            ++p_;
            if (!digits()) return false;
            integral = false;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!digits()) return false;
            integral = false;
        }
        char buffer[64];
        const size_t length = static_cast<size_t>(p_ - start);
        if (length >= sizeof buffer) return false;
        std::memcpy(buffer, start, length);
        buffer[length] = '\0';
        char* stop = nullptr;
        errno = 0;
        if (integral && !negative) {
            const unsigned long long x = std::strtoull(buffer, &stop, 10);
            if (errno == 0) {
                out = static_cast<Json::number_unsigned_t>(x);
                return true;
            }
        } else if (integral) {
            const long long x = std::strtoll(buffer, &stop, 10);
            if (errno == 0) {
                out = static_cast<Json::number_integer_t>(x);
                return true;
            }
        }
        const double d = std::strtod(buffer, &stop);
        if (!std::isfinite(d)) return false;
        out = d;
        return true;
    }

    const char* p_;
    const char* end_;
    int maxDepth_;
    JsonObjectLines* lines_;
    int line_ = 1;
};

}  // namespace

std::optional<nlohmann::json> quickParseJson(std::string_view text, int maxDepth, JsonObjectLines* lines) {
    // Numbers are converted with the C library, which follows the locale's decimal point.
    if (const std::lconv* lc = std::localeconv(); !lc || std::strcmp(lc->decimal_point, ".") != 0) return std::nullopt;
    Json out;
    JsonObjectLines found;
    if (!QuickReader(text, maxDepth, lines ? &found : nullptr).document(out)) return std::nullopt;
    if (lines) lines->merge(found);
    return out;
}

}  // namespace eng
