/*
 * Changes a few numbers in JSON text while leaving the rest of the text as it was written.
 * editObjectNumbers() finds the object by line and name, follows the keys to the innermost object,
 * and then replaces numbers, replaces the whole value or inserts a new member. Scanner supplies
 * the byte offsets for this; they refer to the original text, so the edit is made on a copy. A
 * request that cannot be met gives a reason in `why` and no text.
 */
#include "platform/loader/json_number_edit.h"

#include <charconv>
#include <cmath>

namespace eng {

namespace {

// Bounds the recursion of Scanner::value(), so deeply nested input fails instead of exhausting the
// stack.
constexpr int kMaxDepth = 256;

// A member of an object: the key as written (escapes read) and where its value lies.
struct Member {
    std::string key;
    // Half-open byte offsets into the scanned text, without the spaces around the value.
    size_t valueBegin = 0, valueEnd = 0;
};

// Reads JSON text without building it: where values begin and end. Any malformed text makes
// a read fail (the edit is then not made).
class Scanner {
public:
    // Holds a view: the text must outlive the scanner and stay unchanged while its offsets are in
    // use.
    explicit Scanner(std::string_view t) : t_(t) {}

    void spaces(size_t& p) const {
        while (p < t_.size() && (t_[p] == ' ' || t_[p] == '\t' || t_[p] == '\n' || t_[p] == '\r')) ++p;
    }

    // p at the opening quote; on success p is past the closing one and `out` holds the text.
    bool string(size_t& p, std::string* out) const {
        if (p >= t_.size() || t_[p] != '"') return false;
        for (++p; p < t_.size(); ++p) {
            const char c = t_[p];
            if (c == '"') {
                ++p;
                return true;
            }
            if (c != '\\') {
                if (out) out->push_back(c);
                continue;
            }
            if (++p >= t_.size()) return false;
            const char e = t_[p];
            if (e == 'u') {
                // p is on the 'u' and the four digits are at p+1 to p+4, so p+4 must still lie
                // inside the text.
                if (p + 4 >= t_.size()) return false;
                unsigned code = 0;
                const auto r = std::from_chars(t_.data() + p + 1, t_.data() + p + 5, code, 16);
                // from_chars() stops at the first character that is no hex digit, so an end short
                // of p+5 means fewer than four digits.
                if (r.ptr != t_.data() + p + 5) return false;
                // Stops on the last digit; the loop's own ++p then steps past it.
                p += 4;
                if (out) appendUtf8(*out, code);
                continue;
            }
            // The two strings run in parallel: 'n' is at index 5 of `from`, and index 5 of `to` is
            // the line feed.
            static constexpr std::string_view from = "\"\\/bfnrt", to = "\"\\/\b\f\n\r\t";
            const size_t k = from.find(e);
            if (k == std::string_view::npos) return false;
            if (out) out->push_back(to[k]);
        }
        return false;
    }

    // p at a value's first character; on success p is just past it.
    bool value(size_t& p, int depth = 0) const {
        if (p >= t_.size() || depth > kMaxDepth) return false;
        const char c = t_[p];
        if (c == '"') return string(p, nullptr);
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            ++p;
            spaces(p);
            if (p < t_.size() && t_[p] == close) return ++p, true;
            for (;;) {
                if (c == '{') {
                    if (!string(p, nullptr)) return false;
                    spaces(p);
                    if (p >= t_.size() || t_[p] != ':') return false;
                    ++p;
                    spaces(p);
                }
                if (!value(p, depth + 1)) return false;
                spaces(p);
                if (p >= t_.size()) return false;
                if (t_[p] == close) return ++p, true;
                if (t_[p] != ',') return false;
                ++p;
                // After a comma the loop demands another member or element, so a trailing comma
                // fails: a closing bracket starts neither.
                spaces(p);
            }
        }
        // A bare number, true, false or null is passed over by its characters, without being
        // converted; an empty run is a failure.
        const size_t start = p;
        while (p < t_.size() && std::string_view("+-.eE0123456789truefalsn").find(t_[p]) != std::string_view::npos) ++p;
        return p > start;
    }

    // The members of the object whose '{' is at `open`; none when it is no well-formed object.
    std::optional<std::vector<Member>> members(size_t open) const {
        // An empty object gives an empty vector, which is a success and differs from no result.
        std::vector<Member> out;
        size_t p = open + 1;
        spaces(p);
        if (p < t_.size() && t_[p] == '}') return out;
        for (;;) {
            Member m;
            if (!string(p, &m.key)) return std::nullopt;
            spaces(p);
            if (p >= t_.size() || t_[p] != ':') return std::nullopt;
            ++p;
            spaces(p);
            m.valueBegin = p;
            if (!value(p)) return std::nullopt;
            m.valueEnd = p;
            out.push_back(std::move(m));
            spaces(p);
            if (p >= t_.size()) return std::nullopt;
            if (t_[p] == '}') return out;
            if (t_[p] != ',') return std::nullopt;
            ++p;
            spaces(p);
        }
    }

    // The number tokens of the array at `open`, or none when any element is not a number.
    std::optional<std::vector<std::pair<size_t, size_t>>> numbers(size_t open) const {
        std::vector<std::pair<size_t, size_t>> out;
        size_t p = open + 1;
        spaces(p);
        if (p < t_.size() && t_[p] == ']') return out;
        for (;;) {
            const size_t start = p;
            double v = 0;
            // Gives both the check and the token's end. For "[1, 2.5]" the tokens are the offsets
            // 1 to 2 and 4 to 7.
            const auto r = std::from_chars(t_.data() + p, t_.data() + t_.size(), v);
            if (r.ec != std::errc{}) return std::nullopt;
            p = static_cast<size_t>(r.ptr - t_.data());
            out.emplace_back(start, p);
            spaces(p);
            if (p >= t_.size()) return std::nullopt;
            if (t_[p] == ']') return out;
            if (t_[p] != ',') return std::nullopt;
            ++p;
            spaces(p);
        }
    }

private:
    // Four hex digits reach at most 0xFFFF, so three bytes are enough. 0xE9 takes the two-byte
    // branch and becomes C3 A9.
    static void appendUtf8(std::string& s, unsigned c) {
        if (c < 0x80) {
            s.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            s.push_back(static_cast<char>(0xC0 | (c >> 6)));
            s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            s.push_back(static_cast<char>(0xE0 | (c >> 12)));
            s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    std::string_view t_;
};

// The '{' offsets outside strings on `line` (from 1).
std::vector<size_t> objectsOnLine(std::string_view t, int line) {
    // The scan starts at the top of the text because both the line number and whether a brace is
    // inside a string depend on what came before.
    std::vector<size_t> out;
    int at = 1;
    bool inString = false;
    for (size_t p = 0; p < t.size() && at <= line; ++p) {
        const char c = t[p];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\') ++p;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' && at == line) {
            out.push_back(p);
        }
        if (c == '\n') ++at;  // a line break inside a string is malformed JSON anyway
    }
    return out;
}

// The last member named `key` (the one a reader keeps).
const Member* find(const std::vector<Member>& ms, std::string_view key) {
    // Points into `ms`, so it is valid only while that vector is unchanged.
    const Member* found = nullptr;
    for (const Member& m : ms)
        if (m.key == key) found = &m;
    return found;
}

std::string arrayText(const std::vector<double>& values) {
    std::string s = "[";
    for (size_t i = 0; i < values.size(); ++i) s += (i ? ", " : "") + numberText(values[i]);
    return s + "]";
}

// The key is not escaped, so it must hold no quote, backslash or control character.
std::string quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

}  // namespace

std::string numberText(double value) {
    // Keeps three decimals: 0.12345 becomes 0.123. -0.0004 rounds to minus zero, which the next
    // line turns into 0, as it does infinities and NaN.
    double v = std::round(value * 1000) / 1000;
    if (v == 0 || !std::isfinite(v)) v = 0;  // no "-0"
    char buf[64];
    // Writes the shortest digits that read back as the same double, which fit well within the
    // buffer, and adds no terminating zero.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

NumberEdit editObjectNumbers(std::string_view text, int line, std::string_view name,
                             const std::vector<std::string_view>& keys, const std::vector<double>& values) {
    NumberEdit edit;
    if (keys.empty() || values.empty()) {
        edit.why = "nothing to change";
        return edit;
    }
    const Scanner scan(text);
    std::optional<size_t> object;
    std::vector<Member> ms;
    // Several objects can start on one line, for example a parent and its child, so each is tried
    // until the name matches. One that does not scan as an object is skipped.
    for (const size_t open : objectsOnLine(text, line)) {
        auto found = scan.members(open);
        if (!found) continue;
        const Member* n = find(*found, "name");
        std::string got;
        size_t p = n ? n->valueBegin : 0;
        // scan.string() also fails when the "name" value is not a string, so such an object never
        // matches.
        if (n && scan.string(p, &got) && got == name) {
            object = open;
            ms = std::move(*found);
            break;
        }
    }
    if (!object) {
        edit.why = "no object named \"" + std::string(name) + "\" starts on line " + std::to_string(line);
        return edit;
    }
    std::string path;
    // Follows every key but the last, which names the value to change. `path` grows on the way, so
    // the message names the step that was not found, such as "a.b".
    for (size_t k = 0; k + 1 < keys.size(); ++k) {
        path += (k ? "." : "") + std::string(keys[k]);
        const Member* m = find(ms, keys[k]);
        if (!m || text[m->valueBegin] != '{') {
            edit.why = "the object has no \"" + path + "\" object";
            return edit;
        }
        // Kept in step with `ms`, because the insertion at the end needs the brace of the
        // innermost object.
        object = m->valueBegin;
        ms = *scan.members(*object);  // it was read whole as a value already
    }
    std::string out(text);
    const std::string_view key = keys.back();
    if (const Member* m = find(ms, key)) {
        const auto numbers = text[m->valueBegin] == '[' ? scan.numbers(m->valueBegin) : std::nullopt;
        // Numbers beyond the given values stay: writing 5 and 6 into "[1,2,3]" gives "[5,6,3]",
        // spacing kept. A shorter array, or a value that is no list of numbers, is replaced whole.
        if (numbers && numbers->size() >= values.size()) {
            for (size_t i = values.size(); i-- > 0;) {  // from the back, so the offsets hold
                const auto [b, e] = (*numbers)[i];
                out.replace(b, e - b, numberText(values[i]));
            }
        } else {
            out.replace(m->valueBegin, m->valueEnd - m->valueBegin, arrayText(values));
        }
    } else if (const Member* n = find(ms, "name"); n && keys.size() == 1) {
        // A new member of the named object goes right after its name: {"name": "A"} becomes
        // {"name": "A", "pos": [1, 2]} for the key "pos".
        out.insert(n->valueEnd, ", " + quoted(key) + ": " + arrayText(values));
    } else {
        // In a nested object the member goes first, just after the brace. The comma is left out
        // when the object is empty, since a trailing one would be malformed.
        out.insert(*object + 1, quoted(key) + ": " + arrayText(values) + (ms.empty() ? "" : ", "));
    }
    edit.text = std::move(out);
    return edit;
}

}  // namespace eng
