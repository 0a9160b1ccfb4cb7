// Sound channels per key, on SDL's dummy audio driver (it plays in real time into nothing).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/sdl/channel_table.h"
#include "platform/sdl/sdl_audio.h"
#include "tests/desktop/desktop_support.h"

namespace {

using eng::Assets;
using eng::Sound;
using eng::desktop::ChannelTable;
using eng::desktop::SdlAudio;

TEST(ChannelTable, EachKeyKeepsAChannelOfItsOwn) {
    ChannelTable t;
    struct Step {
        const char* key;
        int channel;
        bool isNew;
    };
    const Step steps[] = {{"Bg_snd", 0, true},     {"click_snd", 1, true}, {"Bg_snd", 0, false},
                          {"Dooropen_snd", 2, true}, {"click_snd", 1, false}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.key);
        const auto a = t.channelFor(s.key);
        EXPECT_EQ(a.channel, s.channel);
        EXPECT_EQ(a.isNew, s.isNew);
    }
    EXPECT_EQ(t.count(), 3);
    EXPECT_EQ(t.find("click_snd"), 1);
    EXPECT_FALSE(t.find("never_played"));
}

TEST(ChannelTable, ChannelCountsGrowByDoubling) {
    struct Case {
        int current, needed, expected;
    };
    for (const Case c : {Case{0, 0, 8}, Case{0, 8, 8}, Case{8, 9, 16}, Case{8, 40, 64}, Case{16, 3, 16}}) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.needed);
        EXPECT_EQ(eng::desktop::grownChannelCount(c.current, c.needed), c.expected);
    }
}

// A mono 16-bit WAV of a quiet tone lasting `seconds`.
std::string wavBytes(double seconds) {
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataBytes = samples * 2;
    std::string w;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(char((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&](uint16_t v) { w.push_back(char(v & 0xFF)); w.push_back(char(v >> 8)); };
    w += "RIFF";
    u32(36 + dataBytes);
    w += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    w += "data";
    u32(dataBytes);
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i / 20) % 2 ? 800 : -800));
    return w;
}

std::mutex finishedMutex;
std::vector<int> finishedChannels;

void recordFinished(int channel) {
    std::lock_guard lock(finishedMutex);
    finishedChannels.push_back(channel);
}

std::vector<int> finished() {
    std::lock_guard lock(finishedMutex);
    return finishedChannels;
}

class DummyAudio : public testing::Test {
protected:
    void SetUp() override {
        audio_ = std::make_unique<SdlAudio>([this](const std::string& m) { log_.push_back(m); });
        ASSERT_TRUE(audio_->open()) << (log_.empty() ? "" : log_.back());
        {
            std::lock_guard lock(finishedMutex);
            finishedChannels.clear();
        }
        Mix_ChannelFinished(recordFinished);
        shortClip_ = addClip("short.wav", 0.05);
        longClip_ = addClip("long.wav", 30);
    }
    void TearDown() override {
        if (Mix_QuerySpec(nullptr, nullptr, nullptr)) Mix_ChannelFinished(nullptr);
        audio_.reset();
    }
    Sound addClip(const std::string& name, double seconds) {
        desktop_test::writeFile(dir_.file(name), wavBytes(seconds));
        return assets_.addSound({name, dir_.file(name)});
    }
    bool waitForSilence(const std::string& key) {
        return desktop_test::waitUntil([&] { return !audio_->isPlaying(key); }, {});
    }

    desktop_test::ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
    desktop_test::ScratchDir dir_;
    Assets assets_;
    std::vector<std::string> log_;
    std::unique_ptr<SdlAudio> audio_;
    Sound shortClip_, longClip_;
};

TEST_F(DummyAudio, DifferentKeysOverlapAndTheSameKeyRestarts) {
    audio_->play("music", longClip_, 1, false, assets_);
    audio_->play("door", longClip_, 1, false, assets_);
    EXPECT_TRUE(audio_->isPlaying("music"));
    EXPECT_TRUE(audio_->isPlaying("door"));
    ASSERT_NE(audio_->channelOf("music"), audio_->channelOf("door"));
    EXPECT_TRUE(finished().empty());

    audio_->play("door", longClip_, 1, false, assets_);  // cuts the first door sound
    EXPECT_EQ(finished(), std::vector<int>{*audio_->channelOf("door")});
    EXPECT_TRUE(audio_->isPlaying("door"));
    EXPECT_TRUE(audio_->isPlaying("music"));
}

TEST_F(DummyAudio, StoppingSilencesOnlyThatKey) {
    audio_->play("music", longClip_, 1, true, assets_);
    audio_->play("click", longClip_, 1, false, assets_);
    audio_->stop("click");
    EXPECT_FALSE(audio_->isPlaying("click"));
    EXPECT_TRUE(audio_->isPlaying("music"));
    audio_->stop("never_played");  // nothing to stop
    EXPECT_TRUE(audio_->isPlaying("music"));
}

TEST_F(DummyAudio, AClipEndsUnlessItLoops) {
    audio_->play("loop", shortClip_, 1, true, assets_);
    audio_->play("once", shortClip_, 1, false, assets_);
    ASSERT_TRUE(waitForSilence("once"));
    EXPECT_TRUE(audio_->isPlaying("loop"));
}

TEST_F(DummyAudio, VolumeIsSetPerPlay) {
    audio_->play("a", longClip_, 0.5f, false, assets_);
    EXPECT_EQ(Mix_Volume(*audio_->channelOf("a"), -1), MIX_MAX_VOLUME / 2);
    audio_->play("a", longClip_, 2.0f, false, assets_);
    EXPECT_EQ(Mix_Volume(*audio_->channelOf("a"), -1), MIX_MAX_VOLUME);
    audio_->play("a", longClip_, -1.0f, false, assets_);
    EXPECT_EQ(Mix_Volume(*audio_->channelOf("a"), -1), 0);
}

TEST_F(DummyAudio, ThePauseHoldsEveryChannelAndResumingContinues) {
    audio_->play("music", longClip_, 1, true, assets_);
    // Long enough not to end before the pause even on a busy machine.
    audio_->play("once", addClip("medium.wav", 0.4), 1, false, assets_);
    audio_->setPaused(true);
    EXPECT_EQ(Mix_Paused(-1), 2);
    audio_->play("late", longClip_, 1, false, assets_);  // starts held, like the others
    EXPECT_EQ(Mix_Paused(*audio_->channelOf("late")), 1);
    // A paused clip cannot run out, however long the pause.
    SDL_Delay(200);
    EXPECT_TRUE(audio_->isPlaying("once"));

    audio_->setPaused(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_TRUE(waitForSilence("once"));
    EXPECT_TRUE(audio_->isPlaying("music"));
    EXPECT_TRUE(audio_->isPlaying("late"));
}

TEST_F(DummyAudio, ManyKeysGetMoreChannels) {
    for (int i = 0; i < 20; ++i) audio_->play("k" + std::to_string(i), longClip_, 1, false, assets_);
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(audio_->isPlaying("k" + std::to_string(i))) << i;
    EXPECT_GE(Mix_AllocateChannels(-1), 20);
}

TEST_F(DummyAudio, AMissingClipIsReportedOnceAndSilencesItsKey) {
    const Sound missing = assets_.addSound({"gone.wav", dir_.file("gone.wav")});
    audio_->play("door", longClip_, 1, false, assets_);
    audio_->play("door", missing, 1, false, assets_);
    audio_->play("door", missing, 1, false, assets_);
    EXPECT_FALSE(audio_->isPlaying("door"));
    int reports = 0;
    for (const auto& line : log_) reports += line.find("gone.wav") != std::string::npos;
    EXPECT_EQ(reports, 1);

    audio_->play("door", longClip_, 1, false, assets_);
    audio_->play("door", Sound{}, 1, false, assets_);  // no clip at all
    EXPECT_FALSE(audio_->isPlaying("door"));
}

TEST(SilentAudio, WithoutADeviceTheGameRunsSilently) {
    desktop_test::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    std::vector<std::string> log;
    SdlAudio audio([&](const std::string& m) { log.push_back(m); });
    EXPECT_FALSE(audio.open());
    EXPECT_EQ(log.size(), 1u);
    desktop_test::ScratchDir dir;
    desktop_test::writeFile(dir.file("a.wav"), wavBytes(1));
    Assets assets;
    const Sound clip = assets.addSound({"a.wav", dir.file("a.wav")});
    audio.play("a", clip, 1, true, assets);
    audio.setPaused(true);
    audio.setPaused(false);
    audio.stop("a");
    EXPECT_FALSE(audio.isPlaying("a"));
    EXPECT_EQ(log.size(), 1u);
}

}  // namespace

namespace {

// The bundled game's sounds are MP3: SDL_mixer decodes each whole, to the length of the
// rendered sound (the encoder's delay and padding trimmed, so the music loops without a
// gap), and the game's clip plays.
TEST_F(DummyAudio, TheGamesMp3SoundsDecodeToTheirLength) {
    const std::string sounds = std::string(ESCAPE_SOURCE_DIR) + "/content/sounds/";
    struct Case {
        const char* name;
        double seconds;
    };
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    for (const Case c : {Case{"Bg_snd", 134.4}, Case{"Gameover_snd", 2.2}, Case{"Zoomin_snd", 0.3}}) {
        SCOPED_TRACE(c.name);
        Mix_Chunk* chunk = Mix_LoadWAV((sounds + c.name + ".mp3").c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        // Within one block of SDL's rate conversion (1,024 output frames), which may hold
        // back a short sound's last few milliseconds.
        EXPECT_NEAR(double(chunk->alen) / frameBytes / rate, c.seconds, 1024.0 / rate + 0.001);
        Mix_FreeChunk(chunk);
    }
    const Sound music = assets_.addSound({"Bg_snd", sounds + "Bg_snd.mp3"});
    audio_->play("Bg_snd", music, 1, true, assets_);
    EXPECT_TRUE(audio_->isPlaying("Bg_snd"));
    EXPECT_TRUE(log_.empty()) << log_.back();
}

}  // namespace
