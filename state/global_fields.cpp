#include "state/global_fields.h"

#include <charconv>
#include <functional>
#include <map>
#include <type_traits>

#include "platform/field_table.h"
#include "state/Global.h"

namespace {

// A field as `expect global` shows it: a scalar's text, or a list's length and entry i.
struct Shown {
    std::function<std::string()> scalar;
    std::function<size_t()> size;
    std::function<std::string(size_t)> entry;
};
using ShownFields = std::map<std::string, Shown, std::less<>>;

std::string boolText(bool b) { return b ? "true" : "false"; }

// How each type of the list is shown; a type with no overload here does not build.
void show(ShownFields& m, const char* name, const bool& v) { m[name].scalar = [&v] { return boolText(v); }; }
void show(ShownFields& m, const char* name, const int& v) { m[name].scalar = [&v] { return std::to_string(v); }; }
void show(ShownFields& m, const char* name, const std::string& v) { m[name].scalar = [&v] { return v; }; }
template <class T>
    requires(std::is_same_v<T, float> || std::is_same_v<T, eng::Vec3> || std::is_same_v<T, eng::GameObject>)
void show(ShownFields& m, const char* name, const T& v) {
    m[name].scalar = [&v] { return eng::FieldCodec<T>::show(v); };
}
void show(ShownFields& m, const char* name, const std::vector<bool>& v) {
    m[name] = {nullptr, [&v] { return v.size(); }, [&v](size_t i) { return boolText(v[i]); }};
}
void show(ShownFields& m, const char* name, const Global::InnerList& v) {
    m[name] = {nullptr, [&v] { return v.size(); }, [&v](size_t i) { return v[i]; }};
}
void show(ShownFields& m, const char* name, const save::ArrayList& v) {
    m[name] = {nullptr, [&v] { return static_cast<size_t>(v.size()); },
               [&v](size_t i) { return std::to_string(v[static_cast<int>(i)]); }};
}
// inner_arr points at the inner lists, which are shown by their own names.
void show(ShownFields&, const char*, const Global::InnerLists&) {}

const ShownFields& fields() {
    static const ShownFields m = [] {
        ShownFields r;
#define GLOBAL_SHOW_CLASS_WIDE(type, name, initial) show(r, #name, static_cast<const type&>(Global::name));
        GLOBAL_CLASS_WIDE_FIELDS(GLOBAL_SHOW_CLASS_WIDE)
#undef GLOBAL_SHOW_CLASS_WIDE
        return r;
    }();
    return m;
}

}  // namespace

std::optional<std::string> readGlobalField(std::string_view name) {
    const size_t open = name.find('[');
    const auto it = fields().find(name.substr(0, open));
    if (it == fields().end()) return std::nullopt;
    const Shown& f = it->second;
    if (open == std::string_view::npos) {
        if (f.scalar) return f.scalar();
        std::string s = "[";
        for (size_t i = 0; i < f.size(); ++i) s += (i ? ", " : "") + f.entry(i);
        return s + "]";
    }
    if (f.scalar || name.back() != ']') return std::nullopt;
    const std::string_view digits = name.substr(open + 1, name.size() - open - 2);
    size_t index = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || index >= f.size())
        return std::nullopt;
    return f.entry(index);
}
