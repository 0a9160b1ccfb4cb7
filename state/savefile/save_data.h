// The saved part of the game state, as one record: six flag arrays, the inventory list and
// the resume flag, in the order the file keeps them.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "state/savefile/array_list.h"

namespace save {

// Length of every flag array the game writes; shorter arrays read from a file are padded.
inline constexpr int kFlagCount = 105;

struct SaveData {
    std::vector<bool> hit_arr, obj_eff_arr1, obj_arr, seen_arr, code_arr, door_arr;
    ArrayList inv_arr;
    bool resume = false;

    // The state of a fresh install: 105 false flags per array, four empty inventory slots
    // (added one by one, so capacity 4 and four changes), not resumable.
    static SaveData initial();

    friend bool operator==(const SaveData&, const SaveData&) = default;
};

// The six flag arrays with their member names, in file order.
struct FlagMember {
    std::string_view name;
    std::vector<bool> SaveData::*array;
};
inline constexpr std::array<FlagMember, 6> kFlagMembers{{
    {"hit_arr", &SaveData::hit_arr},
    {"obj_eff_arr1", &SaveData::obj_eff_arr1},
    {"obj_arr", &SaveData::obj_arr},
    {"seen_arr", &SaveData::seen_arr},
    {"code_arr", &SaveData::code_arr},
    {"door_arr", &SaveData::door_arr},
}};

// Pads every flag array shorter than kFlagCount with false up to kFlagCount.
void padFlags(SaveData& data);

}  // namespace save
