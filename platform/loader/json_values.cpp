#include "platform/loader/json_values.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace eng {

void ProblemSink::add(std::string_view object, const std::string& field, std::string message) {
    out_.push_back({file_, 0, 0, std::string(object), field, std::move(message)});
}

void ProblemSink::addAt(int line, int column, std::string message) {
    out_.push_back({file_, line, column, "", "", std::move(message)});
}

std::string describeJson(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        case Json::value_t::string: {
            std::string s = v.dump(-1, ' ', false, Json::error_handler_t::replace);
            if (s.size() > 40) s = s.substr(0, 37) + "...\"";
            return "a string " + s;
        }
        case Json::value_t::array: return "an array of " + std::to_string(v.size());
        case Json::value_t::object: return "an object";
        default: return "the number " + v.dump();
    }
}

bool ValueReader::expected(const char* what, const Json& got) const {
    fail(std::string("expected ") + what + ", got " + describeJson(got));
    return false;
}

bool ValueReader::boolean(const Json& v, bool& out) const {
    if (!v.is_boolean()) return expected("true or false", v);
    out = v.get<bool>();
    return true;
}

bool ValueReader::integer(const Json& v, int& out) const {
    if (v.is_number_integer() || v.is_number_unsigned()) {
        if (v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t(INT_MAX)
                                   : (v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX)) {
            out = static_cast<int>(v.get<int64_t>());
            return true;
        }
        return expected("an int", v);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::isfinite(d) && d == std::floor(d) && d >= INT_MIN && d <= INT_MAX) {
            out = static_cast<int>(d);
            return true;
        }
    }
    return expected("an int", v);
}

bool ValueReader::number(const Json& v, float& out) const {
    if (!v.is_number()) return expected("a number", v);
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return expected("a finite number", v);
    out = static_cast<float>(d);
    return true;
}

bool ValueReader::string(const Json& v, std::string& out) const {
    if (!v.is_string()) return expected("a string", v);
    out = v.get<std::string>();
    return true;
}

bool ValueReader::vec2(const Json& v, Vec2& out) const {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        return expected("[x, y]", v);
    Vec2 r;
    if (!number(v[0], r.x) || !number(v[1], r.y)) return false;
    out = r;
    return true;
}

bool ValueReader::vec3(const Json& v, Vec3& out) const {
    if (!v.is_array() || (v.size() != 2 && v.size() != 3)) return expected("[x, y] or [x, y, z]", v);
    for (const auto& e : v)
        if (!e.is_number()) return expected("[x, y] or [x, y, z]", v);
    Vec3 r = out;
    if (!number(v[0], r.x) || !number(v[1], r.y) || (v.size() == 3 && !number(v[2], r.z))) return false;
    out = r;
    return true;
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool ValueReader::color(const Json& v, Color& out) const {
    static constexpr const char* kWhat = "a colour [r, g, b], [r, g, b, a] or \"#rrggbb[aa]\"";
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return expected(kWhat, v);
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return expected(kWhat, v);
            c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return expected(kWhat, v);
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return expected(kWhat, v);
        const double d = v[i].get<double>();
        if (!(d >= 0 && d <= 1)) {
            fail("colour components must lie in 0..1, got " + describeJson(v[i]));
            return false;
        }
        c[i] = static_cast<float>(d);
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool ValueReader::unitInterval(const Json& v, float& out) const {
    float f = 0;
    if (!number(v, f)) return false;
    if (f < 0 || f > 1) return expected("a number in 0..1", v);
    out = f;
    return true;
}

void checkKeys(const Json& obj, std::initializer_list<const char*> allowed, const ValueReader& where,
               const std::string& prefix) {
    checkKeys(obj, allowed, where, prefix, nullptr);
}

void checkKeys(const Json& obj, std::initializer_list<const char*> allowed, const ValueReader& where,
               const std::string& prefix, const Json** found) {
    if (found) std::fill_n(found, allowed.size(), nullptr);
    if (!obj.is_object()) return;
    for (const auto& [key, value] : obj.get_ref<const Json::object_t&>()) {
        if (isCommentKey(key)) continue;
        size_t index = 0;
        for (const char* a : allowed) {
            if (a[0] == key[0] && key == a) break;  // the first letter rules most names out
            ++index;
        }
        if (index == allowed.size()) where.at(prefix + key).fail("unknown key");
        else if (found) found[index] = &value;
    }
}

}  // namespace eng
