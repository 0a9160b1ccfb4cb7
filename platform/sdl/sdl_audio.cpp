#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace eng::desktop {

SdlAudio::SdlAudio(Logger log) : log_(std::move(log)) {}

SdlAudio::~SdlAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [file, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    if (initialisedSdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::report(const std::string& message) {
    if (log_) log_(message);
    else std::fprintf(stderr, "audio: %s\n", message.c_str());
}

bool SdlAudio::open() {
    if (open_) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            report(std::string("no audio device, the game runs silently: ") + SDL_GetError());
            return false;
        }
        initialisedSdlAudio_ = true;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        report(std::string("no audio device, the game runs silently: ") + Mix_GetError());
        if (initialisedSdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialisedSdlAudio_ = false;
        return false;
    }
    open_ = true;
    allocated_ = Mix_AllocateChannels(grownChannelCount(0, 0));
    return true;
}

Mix_Chunk* SdlAudio::chunkFor(const SoundInfo& info) {
    auto [it, added] = chunks_.try_emplace(info.file, nullptr);
    if (added) {
        it->second = Mix_LoadWAV(info.file.c_str());
        if (!it->second) report("cannot load sound " + info.file + ": " + Mix_GetError());
    }
    return it->second;
}

void SdlAudio::play(const std::string& key, Sound clip, float volume, bool loop, const Assets& assets) {
    if (!open_) return;
    const SoundInfo* info = assets.sound(clip);
    if (!info) {
        stop(key);  // nothing to play: the key falls silent, as a restart would
        return;
    }
    Mix_Chunk* chunk = chunkFor(*info);
    const auto [channel, isNew] = channels_.channelFor(key);
    if (channel >= allocated_) allocated_ = Mix_AllocateChannels(grownChannelCount(allocated_, channel + 1));
    Mix_HaltChannel(channel);
    if (!chunk) return;
    const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        report("cannot play " + key + ": " + Mix_GetError());
        return;
    }
    if (paused_) Mix_Pause(channel);  // a sound started during the pause waits for it to end
}

void SdlAudio::stop(const std::string& key) {
    if (!open_) return;
    if (const auto channel = channels_.find(key)) Mix_HaltChannel(*channel);
}

bool SdlAudio::isPlaying(const std::string& key) const {
    if (!open_) return false;
    const auto channel = channels_.find(key);
    return channel && Mix_Playing(*channel) != 0;
}

void SdlAudio::setPaused(bool paused) {
    paused_ = paused;
    if (!open_) return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

}  // namespace eng::desktop
