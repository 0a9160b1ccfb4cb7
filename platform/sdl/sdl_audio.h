// Sound through SDL2_mixer: one mixer channel per sound key (see ChannelTable), loaded
// clips cached by file, a loop flag and a volume per play, and one global pause for every
// channel and the music. Without an audio device the game runs silently: open() reports
// the failure once and every call after that does nothing.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/assets.h"
#include "platform/sdl/channel_table.h"

struct Mix_Chunk;

namespace eng::desktop {

class SdlAudio {
public:
    using Logger = std::function<void(const std::string&)>;

    explicit SdlAudio(Logger log = {});
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the device (initialising SDL's audio part if needed); false when there is none.
    bool open();
    bool isOpen() const { return open_; }

    void play(const std::string& key, Sound clip, float volume, bool loop, const Assets& assets);
    void stop(const std::string& key);
    // True from play until the clip ends or is stopped; a paused sound still counts as playing.
    bool isPlaying(const std::string& key) const;
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    // The mixer channel that `key` plays on, once it has played.
    std::optional<int> channelOf(const std::string& key) const { return channels_.find(key); }

private:
    Mix_Chunk* chunkFor(const SoundInfo& info);
    void report(const std::string& message);

    Logger log_;
    bool open_ = false;
    bool initialisedSdlAudio_ = false;
    bool paused_ = false;
    int allocated_ = 0;
    ChannelTable channels_;
    std::map<std::string, Mix_Chunk*> chunks_;  // by file; null when it failed to load
};

}  // namespace eng::desktop
