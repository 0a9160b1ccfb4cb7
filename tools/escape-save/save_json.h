// The save state as one JSON object: hit_arr, obj_eff_arr1, obj_arr, seen_arr, code_arr,
// door_arr (arrays of true/false), inv_arr (array of integers), resume (true/false).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "state/savefile/save_data.h"

namespace savejson {

nlohmann::ordered_json toJson(const save::SaveData& data);

// The state of such an object; the list is built entry by entry as the game's list grows.
// On a bad object returns false and says why in `error`.
bool fromJson(const nlohmann::json& json, save::SaveData& out, std::string& error);

}  // namespace savejson
