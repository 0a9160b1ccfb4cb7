#include "scenes/AudioManager.h"

#include "platform/engine.h"

const eng::ComponentType& AudioManager::Type() {
    static const eng::ComponentType t = eng::describe<AudioManager>("AudioManager")
        .castsTo<SoundPlayer>()
        .about("The table of named sounds that the game plays by name; each entry its own channel.").field("sounds", &AudioManager::sounds, "the sounds: name (matched exactly, case included), clip (a sound file), volume 0 to 1 (1), pitch (1), loop (false)");
    return t;
}

void AudioManager::onCreate() {
    // One channel per entry, named after the entry (the first entry of a name wins lookups).
    for (size_t i = 0; i < sounds.size(); ++i) sounds[i].source = sounds[i].name;
}

Sound* AudioManager::find(const std::string& name) {
    for (auto& s : sounds)
        if (s.name == name) return &s;
    engine().log().write("Sound:" + name + "not found!");
    return nullptr;
}

void AudioManager::Play_Sound(const std::string& name) {
    if (Sound* s = find(name)) engine().playSound(s->source.empty() ? s->name : s->source, s->clip, s->volume, s->loop);
}

void AudioManager::Stop_Sound(const std::string& name) {
    if (Sound* s = find(name)) engine().stopSound(s->source.empty() ? s->name : s->source);
}
