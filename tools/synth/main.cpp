// escape-synth: renders the game's sounds to WAV files.
//   escape-synth --out DIR [NAME...]   write DIR/NAME.wav (every sound when no name is given)
//   escape-synth --list                print the sound names
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue.h"
#include "wav.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: escape-synth --out DIR [NAME...] | --list\n");
    return 2;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--list") == 0) {
            for (const auto& r : synth::catalogue())
                std::printf("%-16s %2d-bit%s %6.1f LUFS  %s\n", r.name.c_str(), r.bits, r.loops ? " loop" : "     ",
                            r.lufs, r.what);
            return 0;
        }
        if (std::strcmp(argv[i], "--out") == 0) {
            if (++i == argc) return usage();
            outDir = argv[i];
        } else {
            names.push_back(argv[i]);
        }
    }
    if (outDir.empty()) return usage();
    if (names.empty())
        for (const auto& r : synth::catalogue()) names.push_back(r.name);

    for (const std::string& name : names) {
        const synth::SoundRecipe* recipe = synth::findRecipe(name);
        if (!recipe) {
            std::fprintf(stderr, "escape-synth: no sound named \"%s\"\n", name.c_str());
            return 1;
        }
        auto bytes = synth::encodeWav(synth::renderSound(*recipe), synth::kSampleRate, recipe->bits);
        std::string path = outDir + "/" + name + ".wav";
        if (!writeFile(path, bytes)) {
            std::fprintf(stderr, "escape-synth: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s  %zu bytes\n", path.c_str(), bytes.size());
    }
    return 0;
}
