#include "state/savefile/save_data.h"

namespace save {

SaveData SaveData::initial() {
    SaveData d;
    for (const auto& m : kFlagMembers) (d.*m.array).assign(kFlagCount, false);
    for (int i = 0; i < 4; ++i) d.inv_arr.add(0);
    return d;
}

void padFlags(SaveData& data) {
    for (const auto& m : kFlagMembers) {
        auto& flags = data.*m.array;
        if (flags.size() < static_cast<size_t>(kFlagCount)) flags.resize(kFlagCount, false);
    }
}

}  // namespace save
