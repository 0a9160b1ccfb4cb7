// Which mixer channel belongs to which sound key: each key gets a channel of its own the
// first time it plays and keeps it, so playing a key again restarts it on that channel
// while different keys overlap.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace eng::desktop {

class ChannelTable {
public:
    struct Assignment {
        int channel = -1;
        bool isNew = false;  // the key had no channel before
    };

    Assignment channelFor(const std::string& key);
    // The key's channel if it has played before.
    std::optional<int> find(const std::string& key) const;
    // Channels handed out so far (the mixer needs at least this many).
    int count() const { return static_cast<int>(byKey_.size()); }

private:
    std::map<std::string, int> byKey_;
};

// How many channels to allocate so that `needed` fit: doubled from `current`, at least 8.
int grownChannelCount(int current, int needed);

}  // namespace eng::desktop
