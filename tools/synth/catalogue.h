// The list of sounds the game plays, by the names its sound table uses, with the sample
// size each file is written at (8-bit for noisy effects, to keep the download small) and the
// integrated loudness each file is rendered at. The file levels are chosen so that, at the
// volumes the bundled scene plays them, the music sits under the effects and the refused
// press is the softest sound of all (the content tests hold the served files to that).
#pragma once

#include <string>
#include <vector>

#include "dsp.h"

namespace synth {

struct SoundRecipe {
    std::string name;  // the game's sound name, also the file name without ".wav"
    int bits;          // 8 or 16
    bool loops;        // played as a seamless loop
    double lufs;       // integrated loudness of the file (as synth::loudnessOf measures it)
    const char* what;  // one line for --list
    Buffer (*render)();
};

const std::vector<SoundRecipe>& catalogue();

// The recipe's samples at its loudness: what the file holds.
Buffer renderSound(const SoundRecipe& recipe);

// The recipe with exactly this name (case matters), or nullptr.
const SoundRecipe* findRecipe(const std::string& name);

}  // namespace synth
