#include "platform/sdl/channel_table.h"

#include <algorithm>

namespace eng::desktop {

ChannelTable::Assignment ChannelTable::channelFor(const std::string& key) {
    const auto [it, added] = byKey_.try_emplace(key, count());
    return {it->second, added};
}

std::optional<int> ChannelTable::find(const std::string& key) const {
    const auto it = byKey_.find(key);
    if (it == byKey_.end()) return std::nullopt;
    return it->second;
}

int grownChannelCount(int current, int needed) {
    int n = std::max(current, 8);
    while (n < needed) n *= 2;
    return n;
}

}  // namespace eng::desktop
