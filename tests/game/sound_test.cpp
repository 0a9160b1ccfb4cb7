// The sound table and Global's two sound operations: every name the game plays has an
// entry with a clip, effects obey the effects setting and the music does not, and a
// missing name gives exactly one warning.
#include "scenes/AudioManager.h"
#include "tests/game/game_support.h"

namespace gametest {
namespace {

class Sounds : public GameTest {
protected:
    void SetUp() override { launch(); }
};

const char* const kGameSounds[] = {"Bg_snd",       "Bgmove_snd",   "Clk_snd",     "clk_snd",
                                   "move_btn_snd", "wrong_clk_snd", "Dooropen_snd", "Objhit_snd",
                                   "objtake_snd",  "iobj_remove_snd", "Gameover_snd"};

TEST_F(Sounds, EveryNameTheGamePlaysHasAnEntryWithAClip) {
    const auto* table = component<AudioManager>("AudioManager");
    for (const char* name : kGameSounds) {
        SCOPED_TRACE(name);
        const ::Sound* entry = nullptr;
        for (const ::Sound& s : table->sounds)
            if (s.name == name && !entry) entry = &s;
        ASSERT_NE(entry, nullptr);
        EXPECT_NE(engine->assets().sound(entry->clip), nullptr);
        global->Play_Sound(name);
        EXPECT_TRUE(backend->isSoundPlaying(name));
    }
    EXPECT_EQ(logCount("not found"), 0);
}

TEST_F(Sounds, OnlyTheMusicLoops) {
    for (const ::Sound& s : component<AudioManager>("AudioManager")->sounds) EXPECT_EQ(s.loop, s.name == "Bg_snd") << s.name;
}

TEST_F(Sounds, WithEffectsOffOnlyTheMusicPlays) {
    Global::vfx_sound = false;
    global->Play_Sound("Bg_snd");
    global->Play_Sound("Clk_snd");
    EXPECT_EQ(soundCount("Bg_snd"), 1);
    EXPECT_EQ(soundCount("Clk_snd"), 0);
    // A missing effect is not even looked up then.
    global->Play_Sound("Nope_snd");
    EXPECT_EQ(logCount("Nope_snd"), 0);
}

TEST_F(Sounds, NamesMatchExactly) {
    global->Play_Sound("clk_snd");
    EXPECT_EQ(soundCount("clk_snd"), 1);
    EXPECT_EQ(soundCount("Clk_snd"), 0);
    global->Play_Sound("CLK_SND");
    EXPECT_EQ(logCount("Sound:CLK_SNDnot found!"), 1);
}

TEST_F(Sounds, AMissingNameGivesExactlyOneWarning) {
    for (const bool play : {true, false}) {
        SCOPED_TRACE(play ? "play" : "stop");
        engine->log().clear();
        const size_t played = engine->soundLog().size();
        if (play)
            global->Play_Sound("Thunder_snd");
        else
            global->Stop_Sound("Thunder_snd");
        ASSERT_EQ(engine->log().lines().size(), 1u);
        EXPECT_EQ(engine->log().lines()[0], "Sound:Thunder_sndnot found!");
        EXPECT_EQ(engine->soundLog().size(), played);
    }
}

TEST_F(Sounds, StoppingASoundThatIsNotPlayingDoesNothing) {
    engine->log().clear();
    global->Stop_Sound("Objhit_snd");
    EXPECT_TRUE(engine->log().lines().empty());
    EXPECT_FALSE(backend->isSoundPlaying("Objhit_snd"));
    global->Play_Sound("Objhit_snd");
    global->Stop_Sound("Objhit_snd");
    EXPECT_FALSE(backend->isSoundPlaying("Objhit_snd"));
}

TEST_F(Sounds, EachSoundHasItsOwnChannel) {
    global->Play_Sound("Dooropen_snd");
    global->Play_Sound("Bg_snd");
    global->Stop_Sound("Bg_snd");
    EXPECT_TRUE(backend->isSoundPlaying("Dooropen_snd"));
    EXPECT_FALSE(backend->isSoundPlaying("Bg_snd"));
}

}  // namespace
}  // namespace gametest
