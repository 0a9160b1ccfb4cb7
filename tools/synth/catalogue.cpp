#include "catalogue.h"

#include "sounds.h"

namespace synth {

const std::vector<SoundRecipe>& catalogue() {
    static const std::vector<SoundRecipe> list = {
        {"Bg_snd", 16, true, "music bed, 8 s loop", renderMusicLoop},
        {"Bgmove_snd", 8, false, "room change: whoosh and two steps", renderRoomChange},
        {"Clk_snd", 16, false, "button click", renderUiClick},
        {"clk_snd", 16, false, "soft tick of a puzzle piece", renderPieceTick},
        {"move_btn_snd", 16, false, "pieces sliding", renderSlide},
        {"wrong_clk_snd", 8, false, "refused move: dull buzz", renderWrongBuzz},
        {"Dooropen_snd", 8, false, "latch and hinge creak", renderDoorOpen},
        {"Objhit_snd", 8, false, "object hits its target", renderThud},
        {"objtake_snd", 16, false, "pick-up chime", renderPickUp},
        {"Solved_snd", 16, false, "a puzzle solved: soft bell arpeggio", renderSolvedChime},
        {"iobj_remove_snd", 8, false, "used object vanishes", renderPoof},
        {"Gameover_snd", 16, false, "victory jingle", renderVictoryJingle},
        {"Zoomin_snd", 8, false, "a close-up opens: rising swish", renderZoomIn},
    };
    return list;
}

const SoundRecipe* findRecipe(const std::string& name) {
    for (const SoundRecipe& r : catalogue())
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace synth
