#include "platform/engine.h"
#include "state/Global.h"

// The first object that holds a sound table, in depth-first hierarchy order.
SoundPlayer* Global::sound_table() {
    if (!sound_table_)
        engine().scene().forEach([this](eng::GameObject o) {
            if (!sound_table_ && o.get<SoundPlayer>()) sound_table_ = eng::ComponentRef<SoundPlayer>(o);
        });
    return sound_table_.get();
}

void Global::Play_Sound(const std::string& snd_name) {
    if (snd_name != "Bg_snd" && !vfx_sound) return;
    if (SoundPlayer* table = sound_table()) table->Play_Sound(snd_name);
}

void Global::Stop_Sound(const std::string& snd_name) {
    if (SoundPlayer* table = sound_table()) table->Stop_Sound(snd_name);
}
