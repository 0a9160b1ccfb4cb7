// The list of sounds the game plays, by the names its sound table uses, with the sample
// size each file is written at (8-bit for noisy effects, to keep the download small).
#pragma once

#include <string>
#include <vector>

#include "dsp.h"

namespace synth {

struct SoundRecipe {
    std::string name;  // the game's sound name, also the file name without ".wav"
    int bits;          // 8 or 16
    bool loops;        // played as a seamless loop
    const char* what;  // one line for --list
    Buffer (*render)();
};

const std::vector<SoundRecipe>& catalogue();

// The recipe with exactly this name (case matters), or nullptr.
const SoundRecipe* findRecipe(const std::string& name);

}  // namespace synth
