#include "tools/escape-save/save_json.h"

#include <cstdint>

namespace savejson {

namespace {
constexpr const char* kInv = "inv_arr";
constexpr const char* kResume = "resume";
}  // namespace

nlohmann::ordered_json toJson(const save::SaveData& data) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& m : save::kFlagMembers) {
        nlohmann::ordered_json flags = nlohmann::ordered_json::array();
        for (bool f : data.*m.array) flags.push_back(f);
        j[std::string(m.name)] = std::move(flags);
    }
    j[kInv] = nlohmann::ordered_json::array();
    for (int v : data.inv_arr) j[kInv].push_back(v);
    j[kResume] = data.resume;
    return j;
}

bool fromJson(const nlohmann::json& j, save::SaveData& out, std::string& error) {
    if (!j.is_object()) {
        error = "expected a JSON object";
        return false;
    }
    for (const auto& [key, value] : j.items()) {
        bool known = key == kInv || key == kResume;
        for (const auto& m : save::kFlagMembers) known = known || key == m.name;
        if (!known) {
            error = "unknown key \"" + key + "\"";
            return false;
        }
    }
    save::SaveData d;
    for (const auto& m : save::kFlagMembers) {
        const std::string name(m.name);
        if (!j.contains(name) || !j[name].is_array()) {
            error = "\"" + name + "\" must be an array of true/false";
            return false;
        }
        for (const auto& f : j[name]) {
            if (!f.is_boolean()) {
                error = "\"" + name + "\" must hold only true/false";
                return false;
            }
            (d.*m.array).push_back(f.get<bool>());
        }
    }
    if (!j.contains(kInv) || !j[kInv].is_array()) {
        error = "\"inv_arr\" must be an array of integers";
        return false;
    }
    for (const auto& v : j[kInv]) {
        if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX ||
            (v.is_number_unsigned() && v.get<uint64_t>() > INT32_MAX)) {
            error = "\"inv_arr\" must hold 32-bit integers, not " + v.dump();
            return false;
        }
        d.inv_arr.add(v.get<int>());
    }
    if (!j.contains(kResume) || !j[kResume].is_boolean()) {
        error = "\"resume\" must be true or false";
        return false;
    }
    d.resume = j[kResume].get<bool>();
    out = std::move(d);
    return true;
}

}  // namespace savejson
