#include <gtest/gtest.h>

#include <mpg123.h>
#include <nlohmann/json.hpp>
#if ESCAPE_HAVE_EBUR128
#include <ebur128.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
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
    ASSERT_TRUE(synth::decodeWav(synth::encodeWav(synth::renderSound(*recipe), synth::kSampleRate, recipe->bits), fresh));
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

// How loud each sound is heard, in LUFS: its file's integrated loudness plus the volume the
// scene plays it at. The music sits under the effects; the clicks, short and heard at every
// press, a little under them; the refused press, the sound heard most, softest of all; the
// victory jingle on top. Each must be within 2 LU of its target.
const std::map<std::string, double> kHeardLoudness = {
    {"Bg_snd", -25},       {"Bgmove_snd", -22},     {"Clk_snd", -26},    {"clk_snd", -26},
    {"move_btn_snd", -22}, {"wrong_clk_snd", -28},  {"Dooropen_snd", -22}, {"Objhit_snd", -22},
    {"objtake_snd", -22},  {"iobj_remove_snd", -23}, {"Gameover_snd", -18}, {"Zoomin_snd", -24},
    {"Solved_snd", -22},
};

// The volume of each sound in the bundled scene's sound table.
std::map<std::string, double> sceneVolumes() {
    std::map<std::string, double> out;
    const auto scene = nlohmann::json::parse(content::readText(content::root() / "scene.json"));
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            if (j.value("type", "") == "AudioManager" && j.contains("sounds"))
                for (const auto& s : j["sounds"]) out[s.at("name").get<std::string>()] = s.value("volume", 1.0);
            for (const auto& [key, value] : j.items()) walk(value);
        } else if (j.is_array()) {
            for (const auto& value : j) walk(value);
        }
    };
    walk(scene);
    return out;
}

// Every served sound, decoded as the desktop decodes it, measured by libebur128 (the EBU R128
// meter Debian packages) as heard once: an effect shorter than the measure's 400 ms block
// with silence after it up to a block, so that its energy counts over one block.
TEST(SoundLoudness, EverySoundIsHeardWithinTwoLuOfItsTarget) {
#if !ESCAPE_HAVE_EBUR128
    GTEST_SKIP() << "libebur128 is not installed (tools/setup.sh installs libebur128-dev): loudness not measured";
#else
    mpg123_init();
    const auto volumes = sceneVolumes();
    for (const char* name : kGameSounds) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(kHeardLoudness.count(name)) << "no loudness target";
        ASSERT_TRUE(volumes.count(name)) << "not in the scene's sound table";
        Decoded file;
        std::string error;
        ASSERT_TRUE(decodeMp3(content::readBytes(content::root() / "sounds" / (std::string(name) + ".mp3")), file, error)) << error;
        const auto block = static_cast<size_t>(std::lround(synth::kLoudnessBlock * file.rate));
        if (file.samples.size() < block) file.samples.resize(block, 0.0f);
        ebur128_state* meter = ebur128_init(1, static_cast<unsigned long>(file.rate), EBUR128_MODE_I);
        ASSERT_NE(meter, nullptr);
        ebur128_add_frames_float(meter, file.samples.data(), file.samples.size());
        double lufs = 0;
        ASSERT_EQ(ebur128_loudness_global(meter, &lufs), EBUR128_SUCCESS);
        ebur128_destroy(&meter);
        const double heard = lufs + 20.0 * std::log10(volumes.at(name));
        const double target = kHeardLoudness.at(name);
        std::printf("%-16s file %6.1f LUFS, heard %6.1f LUFS, target %5.1f\n", name, lufs, heard, target);
        EXPECT_NEAR(heard, target, 2.0) << "file " << lufs << " LUFS at volume " << volumes.at(name);
    }
#endif
}

// How much the sharpest moment of a sound stands out as a click: the energy of its second
// difference (its highest frequencies) over 2 ms, against the same over the 50 ms around
// it. A note that rises over a few milliseconds and then sounds on scores about 2 to 4; a
// tick, a step or a note cut off, over in a millisecond or two, scores 10 or more. (Near
// silence the comparison is made with a floor of 1% of the sound's average.)
double worstClick(const std::vector<float>& x, long rate) {
    const size_t shortN = static_cast<size_t>(rate / 500), half = static_cast<size_t>(rate / 40);
    std::vector<double> sum(x.size() + 1, 0.0);
    for (size_t i = 0; i < x.size(); ++i) {
        const double d = i >= 2 ? x[i] - 2.0 * x[i - 1] + x[i - 2] : 0.0;
        sum[i + 1] = sum[i] + d * d;
    }
    if (x.size() < 2 * half + 1 || sum.back() <= 0) return 0;
    const double floor = 0.01 * sum.back() / x.size();
    double worst = 0;
    for (size_t i = half; i + half < x.size(); ++i) {
        const double burst = (sum[i + shortN] - sum[i]) / shortN;
        const double around = (sum[i + half] - sum[i - half]) / (2 * half);
        worst = std::max(worst, burst / std::max(around, floor));
    }
    return worst;
}

constexpr double kClickLimit = 6.0;

// The detector itself, on small sounds: plucked notes with a 6 ms rise pass; the same with
// a one-sample step, or with a 1 ms tick of noise, do not.
TEST(ClickDetector, TellsSoftOnsetsFromClicks) {
    const long rate = 22050;
    auto notes = [&] {
        std::vector<float> x(rate * 2);
        for (size_t i = 0; i < x.size(); ++i) {
            const double t = double(i % (rate * 3 / 10)) / rate;  // a note every 0.3 s
            x[i] = static_cast<float>(0.3 * std::sin(2 * synth::kPi * 660 * t) * std::min(1.0, t / 0.006) * std::exp(-t / 0.15));
        }
        return x;
    };
    std::vector<float> soft = notes(), stepped = notes(), ticked = notes();
    for (size_t i = rate / 2; i < stepped.size(); ++i) stepped[i] += 0.05f;
    synth::Noise noise(7);
    for (size_t i = 0; i < size_t(rate / 1000); ++i) ticked[rate + i] += 0.1f * noise.white();
    EXPECT_LT(worstClick(soft, rate), kClickLimit) << "soft";
    EXPECT_GT(worstClick(stepped, rate), kClickLimit);
    EXPECT_GT(worstClick(ticked, rate), kClickLimit);
}

// The music as served, decoded: it is heard for the whole game, so no note may click.
TEST(SoundMusic, HasNoClicks) {
    mpg123_init();
    Decoded music;
    std::string error;
    ASSERT_TRUE(decodeMp3(content::readBytes(content::root() / "sounds" / "Bg_snd.mp3"), music, error)) << error;
    EXPECT_LT(worstClick(music.samples, music.rate), kClickLimit);
}

// What is served to a phone: the game's sounds in MP3 only; the effects together under
// 120 KB, since they come in early, and the music, fetched once the player is in, within
// 600 KB.
TEST(SoundFolder, HoldsOnlyTheGameSoundsAsMp3WithinTheBudget) {
    std::uintmax_t effects = 0, music = 0;
    for (const auto& p : content::filesIn("sounds", "")) {
        const std::string stem = p.stem().string();
        EXPECT_EQ(p.extension(), ".mp3") << p.filename() << ": the served sounds are MP3 (WAVs stay in build/)";
        EXPECT_TRUE(std::find(std::begin(kGameSounds), std::end(kGameSounds), stem) != std::end(kGameSounds))
            << "unexpected sound file " << p.filename();
        (stem == "Bg_snd" ? music : effects) += std::filesystem::file_size(p);
    }
    EXPECT_LT(effects, 120u * 1024u);
    EXPECT_GT(music, 0u);
    EXPECT_LE(music, 600u * 1024u);
}

}  // namespace
