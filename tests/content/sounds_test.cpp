#include <gtest/gtest.h>

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "catalogue.h"
#include "content_files.h"
#include "wav.h"

namespace {

// The sound names the game plays (its sound table must have an entry for each); the last
// is the bundled scene's own, for the zoom of a view as it opens.
const char* const kGameSounds[] = {"Bg_snd",      "Bgmove_snd",  "Clk_snd",      "clk_snd",
                                   "move_btn_snd", "wrong_clk_snd", "Dooropen_snd", "Objhit_snd",
                                   "objtake_snd", "iobj_remove_snd", "Gameover_snd", "Zoomin_snd",
                                   "Solved_snd"};

struct Decoded {
    long rate = 0;
    int channels = 0;
    std::vector<float> samples;
};

// Decodes an MP3 with mpg123, the decoder SDL_mixer uses on the desktop; it trims the
// encoder's delay and padding as LAME's header gives them.
bool decodeMp3(const std::vector<uint8_t>& bytes, Decoded& out, std::string& error) {
    mpg123_handle* h = mpg123_new(nullptr, nullptr);
    if (!h) return error = "mpg123_new failed", false;
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    mpg123_format_none(h);
    for (long rate : {22050L, 44100L, 48000L, 16000L, 24000L, 32000L})
        mpg123_format(h, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    bool ok = mpg123_open_feed(h) == MPG123_OK &&
              mpg123_feed(h, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == MPG123_OK;
    std::vector<unsigned char> chunk(1 << 16);
    while (ok) {
        size_t got = 0;
        const int r = mpg123_read(h, chunk.data(), chunk.size(), &got);
        const float* f = reinterpret_cast<const float*>(chunk.data());
        out.samples.insert(out.samples.end(), f, f + got / sizeof(float));
        if (r == MPG123_NEW_FORMAT) {
            int enc = 0;
            mpg123_getformat(h, &out.rate, &out.channels, &enc);
        } else if (r == MPG123_NEED_MORE || r == MPG123_DONE) {
            break;
        } else if (r != MPG123_OK) {
            error = mpg123_strerror(h);
            ok = false;
        }
    }
    mpg123_delete(h);
    return ok && !out.samples.empty();
}

class GameSound : public ::testing::TestWithParam<const char*> {
public:
    static void SetUpTestSuite() { mpg123_init(); }
};

// The file is the synthesiser's current output, as MP3: mono at 22,050 Hz, as long as the
// rendered sound to the sample, and close to it (the encoding loses detail, not shape).
TEST_P(GameSound, FileIsTheSynthesisersCurrentOutputAsMonoMp3) {
    const std::string name = GetParam();
    auto path = content::root() / "sounds" / (name + ".mp3");
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    Decoded file;
    std::string error;
    ASSERT_TRUE(decodeMp3(content::readBytes(path), file, error)) << error;
    EXPECT_EQ(file.rate, 22050);
    EXPECT_EQ(file.channels, 1);

    // A stale file means tools/make-sounds.sh was not run after the synthesiser changed.
    const synth::SoundRecipe* recipe = synth::findRecipe(name);
    ASSERT_NE(recipe, nullptr) << "no recipe for " << name;
    synth::Wav fresh;
    ASSERT_TRUE(synth::decodeWav(synth::encodeWav(recipe->render(), synth::kSampleRate, recipe->bits), fresh));
    ASSERT_EQ(file.samples.size(), fresh.samples.size()) << "the decoder trims to the rendered length";
    double signal = 0, noise = 0;
    for (size_t i = 0; i < fresh.samples.size(); ++i) {
        signal += double(fresh.samples[i]) * fresh.samples[i];
        noise += double(file.samples[i] - fresh.samples[i]) * (file.samples[i] - fresh.samples[i]);
    }
    ASSERT_GT(signal, 0);
    // Another sound, or this one shifted, would leave about as much error as signal.
    EXPECT_LT(std::sqrt(noise / signal), 0.5) << name << ": far from the rendered sound; run tools/make-sounds.sh";
}

INSTANTIATE_TEST_SUITE_P(Names, GameSound, ::testing::ValuesIn(kGameSounds),
                         [](const auto& info) { return std::string(info.param); });

// What is served to a phone: the game's sounds in MP3 only, all of them under 120 KB.
TEST(SoundFolder, HoldsOnlyTheGameSoundsAsMp3WithinTheBudget) {
    std::uintmax_t total = 0;
    for (const auto& p : content::filesIn("sounds", "")) {
        const std::string stem = p.stem().string();
        EXPECT_EQ(p.extension(), ".mp3") << p.filename() << ": the served sounds are MP3 (WAVs stay in build/)";
        EXPECT_TRUE(std::find(std::begin(kGameSounds), std::end(kGameSounds), stem) != std::end(kGameSounds))
            << "unexpected sound file " << p.filename();
        total += std::filesystem::file_size(p);
    }
    EXPECT_LT(total, 120u * 1024u);
}

}  // namespace
