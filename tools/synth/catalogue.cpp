#include "catalogue.h"

#include "sounds.h"

namespace synth {

// File loudness = the loudness heard minus the scene's volume in dB. Heard: the music -25
// LUFS (its file plays at 0.45), the effects -22 (the vanishing -23 and the opening view's
// swish -24, a little under, since louder they would clip), the clicks -26 (short and
// frequent), the refused press -28, the victory jingle -18.
const std::vector<SoundRecipe>& catalogue() {
    static const std::vector<SoundRecipe> list = {
        {"Bg_snd", 16, true, -18.1, "music, a piece of 2 min 14 s that loops", renderMusicLoop},
        {"Bgmove_snd", 8, false, -20.1, "room change: whoosh and two steps", renderRoomChange},
        {"Clk_snd", 16, false, -25.1, "button click", renderUiClick},
        {"clk_snd", 16, false, -25.1, "soft tick of a puzzle piece", renderPieceTick},
        {"move_btn_snd", 16, false, -20.1, "pieces sliding", renderSlide},
        {"wrong_clk_snd", 16, false, -26.1, "refused move: two soft low knocks", renderWrongBuzz},
        {"Dooropen_snd", 8, false, -21.1, "latch and hinge creak", renderDoorOpen},
        {"Objhit_snd", 8, false, -21.1, "object hits its target", renderThud},
        {"objtake_snd", 16, false, -21.1, "pick-up chime", renderPickUp},
        {"Solved_snd", 16, false, -20.1, "a puzzle solved: soft bell arpeggio", renderSolvedChime},
        {"iobj_remove_snd", 8, false, -21.1, "used object vanishes", renderPoof},
        {"Gameover_snd", 16, false, -18.0, "victory jingle", renderVictoryJingle},
        {"Zoomin_snd", 8, false, -20.9, "a close-up opens: rising swish", renderZoomIn},
    };
    return list;
}

Buffer renderSound(const SoundRecipe& recipe) {
    Buffer out = recipe.render();
    setLoudness(out, recipe.lufs);
    return out;
}

const SoundRecipe* findRecipe(const std::string& name) {
    for (const SoundRecipe& r : catalogue())
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace synth
