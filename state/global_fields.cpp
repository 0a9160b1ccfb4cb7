#include "state/global_fields.h"

#include <charconv>
#include <functional>
#include <map>

#include "platform/field_table.h"
#include "state/Global.h"

namespace {

// A list field: its length and its entry i as text.
struct ListField {
    std::function<size_t()> size;
    std::function<std::string(size_t)> entry;
};

std::string boolText(bool b) { return b ? "true" : "false"; }

ListField flags(const std::vector<bool>& v) {
    return {[&v] { return v.size(); }, [&v](size_t i) { return boolText(v[i]); }};
}

ListField strings(const Global::InnerList& v) {
    return {[&v] { return v.size(); }, [&v](size_t i) { return v[i]; }};
}

const std::map<std::string, ListField, std::less<>>& lists() {
    static const std::map<std::string, ListField, std::less<>> m = [] {
        std::map<std::string, ListField, std::less<>> r{
            {"hit_arr", flags(Global::hit_arr)},
            {"obj_arr", flags(Global::obj_arr)},
            {"obj_eff_arr1", flags(Global::obj_eff_arr1)},
            {"seen_arr", flags(Global::seen_arr)},
            {"code_arr", flags(Global::code_arr)},
            {"door_arr", flags(Global::door_arr)},
            {"inv_arr",
             {[] { return static_cast<size_t>(Global::inv_arr.size()); },
              [](size_t i) { return std::to_string(Global::inv_arr[static_cast<int>(i)]); }}},
        };
        for (int k = 1; k <= 10; ++k) r.emplace("inner" + std::to_string(k), strings(*Global::inner_arr[static_cast<size_t>(k)]));
        return r;
    }();
    return m;
}

const std::map<std::string, std::function<std::string()>, std::less<>>& scalars() {
    using G = Global;
    static const std::map<std::string, std::function<std::string()>, std::less<>> m{
        {"resume", [] { return boolText(G::resume); }},
        {"current_bg", [] { return std::to_string(G::current_bg); }},
        {"left_bg_num", [] { return std::to_string(G::left_bg_num); }},
        {"right_bg_num", [] { return std::to_string(G::right_bg_num); }},
        {"zoom", [] { return boolText(G::zoom); }},
        {"current_zoom", [] { return std::to_string(G::current_zoom); }},
        {"inner_open", [] { return boolText(G::inner_open); }},
        {"current_inner_num", [] { return std::to_string(G::current_inner_num); }},
        {"current_inner_box", [] { return eng::FieldCodec<eng::GameObject>::show(G::current_inner_box); }},
        {"menu_open", [] { return boolText(G::menu_open); }},
        {"mouse_enabled", [] { return boolText(G::mouse_enabled); }},
        {"i_box_move", [] { return boolText(G::i_box_move); }},
        {"ibox_moving", [] { return boolText(G::ibox_moving); }},
        {"tween_val", [] { return std::to_string(G::tween_val); }},
        {"remove_iobj", [] { return std::to_string(G::remove_iobj); }},
        {"vfx_sound", [] { return boolText(G::vfx_sound); }},
        {"Score", [] { return std::to_string(G::Score); }},
        {"ss_scale", [] { return eng::FieldCodec<float>::show(G::ss_scale); }},
        {"screen_fit", [] { return eng::FieldCodec<float>::show(G::screen_fit); }},
        {"ibox_pos", [] { return eng::FieldCodec<eng::Vec3>::show(G::ibox_pos); }},
        {"game_name", [] { return G::game_name; }},
        {"website_name", [] { return G::website_name; }},
    };
    return m;
}

}  // namespace

std::optional<std::string> readGlobalField(std::string_view name) {
    const size_t open = name.find('[');
    if (open == std::string_view::npos) {
        if (const auto it = scalars().find(name); it != scalars().end()) return it->second();
        const auto it = lists().find(name);
        if (it == lists().end()) return std::nullopt;
        std::string s = "[";
        for (size_t i = 0; i < it->second.size(); ++i) s += (i ? ", " : "") + it->second.entry(i);
        return s + "]";
    }
    if (name.back() != ']') return std::nullopt;
    const auto it = lists().find(name.substr(0, open));
    if (it == lists().end()) return std::nullopt;
    const std::string_view digits = name.substr(open + 1, name.size() - open - 2);
    size_t index = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || index >= it->second.size())
        return std::nullopt;
    return it->second.entry(index);
}
