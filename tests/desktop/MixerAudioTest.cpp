/*
 * Plays a small generated tone through MixerAudio on SDL's dummy driver and checks effect ids,
 * pausing, music and volume, asking SDL_mixer directly for the state of its channels. The fixture
 * writes the sounds, chooses the driver and points the engine at the folder before a test creates
 * its MixerAudio; the driver has to be chosen first because SDL reads it from the environment when
 * audio starts. SDL_mixer's state is shared by the whole process, so only one MixerAudio is alive
 * at a time. Sounds that cannot be used are followed through the engine's trace.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/Engine.h"
#include "engine/assets/AssetRoots.h"
#include "engine/audio/MixerAudio.h"
#include "engine/base/Trace.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Appends the lowest bytes of value, least significant first, as WAV headers need whatever the
// machine's own byte order: 22050 is 0x5622, so four bytes come out as 22 56 00 00.
void putLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A short 16-bit mono PCM tone as a WAV file's bytes.
std::string toneWav() {
    // A quarter of a second: 22050 / 4 gives 5512 samples, or 11024 bytes of data.
    const uint32_t rate = 22050, samples = rate / 4;
    std::string data;
    for (uint32_t i = 0; i < samples; ++i) {
        // A step of 0.1 radian per sample is a tone of about 351 Hz, and the peak of 8000 stays
        // well inside the 16-bit range.
        const auto sample = static_cast<int16_t>(8000 * std::sin(i * 0.1));
        putLittleEndian(data, static_cast<uint16_t>(sample), 2);
    }
    std::string wav = "RIFF";
    // The RIFF size counts what follows this field: 36 more header bytes and the data, here 11060.
    putLittleEndian(wav, 36 + static_cast<uint32_t>(data.size()), 4);
    wav += "WAVEfmt ";
    // The length of the format block, which is the six fields that follow.
    putLittleEndian(wav, 16, 4);
    putLittleEndian(wav, 1, 2);  // PCM
    putLittleEndian(wav, 1, 2);  // mono
    putLittleEndian(wav, rate, 4);
    // Bytes per second: 22050 samples of 2 bytes make 44100. The next two fields are the bytes per
    // sample frame and the bits per sample, and all three must agree with the rate and the mono
    // 16-bit format.
    putLittleEndian(wav, rate * 2, 4);
    putLittleEndian(wav, 2, 2);
    putLittleEndian(wav, 16, 2);
    wav += "data";
    putLittleEndian(wav, static_cast<uint32_t>(data.size()), 4);
    return wav + data;
}

class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A real mixer on a device that plays into nothing.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The test's name is part of the folder's name, so tests do not write into each other's
        // files.
        folder_ =
            fs::temp_directory_path() /
            ("quenna-mixer-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_ / "sounds");
        // The placeholder pack's way: WAV content behind an .mp3 name.
        write("sounds/click.mp3", toneWav());
        write("sounds/bg.mp3", toneWav());
        // This file exists but cannot be decoded, a different failure from "sounds/none.mp3",
        // which is never written.
        write("sounds/broken.ogg", "OggS but not really a stream");
        engine_.trace().setEnabled(true);
        engine_.setLogsToStandardError(false);
        engine_.assetRoots().setRoots({folder_});
    }
    void TearDown() override { fs::remove_all(folder_); }

    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }

    // Looks for a part of a line because each trace line begins with a time.
    bool traced(const std::string& text) {
        for (const std::string& line : engine_.trace().lines()) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    fs::path folder_;
    Engine engine_;
};

TEST_F(MixerAudioTest, OpensTheDummyDevice) {
    MixerAudio audio(engine_);
    EXPECT_TRUE(audio.hasDevice());
}

// Ids are unique and never 0 whether the file plays, is missing or broken,
// with a device or without one (silent mode keeps the same ids).
TEST_F(MixerAudioTest, EveryPlayGetsAFreshNonZeroId) {
    // The second driver does not exist, so opening the device fails and the same plays run in
    // silent mode. The MixerAudio of one pass is destroyed before the next driver is set.
    for (const char* driver : {"dummy", "no-such-driver"}) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        MixerAudio audio(engine_);
        EXPECT_EQ(audio.hasDevice(), std::string(driver) == "dummy");
        // Made anew for each driver: ids have to be unique within one MixerAudio, not across two.
        std::set<unsigned> ids;
        for (int round = 0; round < 3; ++round) {
            for (const char* path : {"sounds/click.mp3", "sounds/none.mp3", "sounds/broken.ogg"}) {
                const unsigned id = audio.playEffect(path, round == 1);
                EXPECT_NE(id, 0u) << driver;
                // insert reports false in second when the id is already in the set, so a repeated
                // id fails here.
                EXPECT_TRUE(ids.insert(id).second) << driver << " id " << id << " twice";
            }
        }
    }
}

TEST_F(MixerAudioTest, StoppingAnIdStopsOnlyItsOwnEffect) {
    MixerAudio audio(engine_);
    ASSERT_TRUE(audio.hasDevice());
    // These effects loop, because a tone of a quarter second played once could end by itself
    // before the checks below.
    const unsigned first = audio.playEffect("sounds/click.mp3", true);
    const unsigned second = audio.playEffect("sounds/click.mp3", true);
    const unsigned missing = audio.playEffect("sounds/none.mp3", true);
    EXPECT_TRUE(audio.isEffectPlaying(first));
    EXPECT_TRUE(audio.isEffectPlaying(second));
    EXPECT_FALSE(audio.isEffectPlaying(missing));

    audio.stopEffect(missing);  // names no channel: stops nothing
    audio.stopEffect(12345);    // never handed out
    audio.stopEffect(0);
    EXPECT_TRUE(audio.isEffectPlaying(first));
    EXPECT_TRUE(audio.isEffectPlaying(second));

    audio.stopEffect(first);
    EXPECT_FALSE(audio.isEffectPlaying(first));
    EXPECT_TRUE(audio.isEffectPlaying(second));

    // The freed channel goes to the next effect; the old id must not stop it.
    const unsigned third = audio.playEffect("sounds/click.mp3", true);
    // The first id is stale by now. If ids were matched by channel alone, this call would silence
    // the third effect.
    audio.stopEffect(first);
    EXPECT_TRUE(audio.isEffectPlaying(third));

    // The mixer marks a paused channel with the SDL clock, which reads 0 in
    // the first millisecond after SDL starts: a pause then would not count.
    while (SDL_GetTicks() == 0)
        SDL_Delay(1);
    audio.pauseAllEffects();
    // With -1 SDL_mixer returns how many channels are paused: the second and third effects, the
    // first having been stopped.
    EXPECT_EQ(Mix_Paused(-1), 2);
    audio.resumeAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 0);
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(second));
    EXPECT_FALSE(audio.isEffectPlaying(third));
}

TEST_F(MixerAudioTest, ManyLoopsAtOnceAllPlay) {
    MixerAudio audio(engine_);
    ASSERT_TRUE(audio.hasDevice());
    std::vector<unsigned> ids;
    // SDL_mixer starts with 8 channels, so 40 loops can only sound together if more are allocated.
    // Looping keeps the earliest ones busy while the later ones start.
    for (int i = 0; i < 40; ++i)
        ids.push_back(audio.playEffect("sounds/click.mp3", true));
    for (const unsigned id : ids)
        EXPECT_TRUE(audio.isEffectPlaying(id)) << id;
}

TEST_F(MixerAudioTest, MissingOrBrokenSoundsAreReportedOnce) {
    for (const char* driver : {"dummy", "no-such-driver"}) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        // Each driver gets an engine of its own, so its trace starts empty and a report made in
        // the first pass can neither appear in nor suppress one in the second.
        Engine engine;
        engine.trace().setEnabled(true);
        engine.setLogsToStandardError(false);
        engine.assetRoots().setRoots({folder_});
        MixerAudio audio(engine);
        audio.playEffect("sounds/none.mp3", false);
        // The repeat must add no second line to the trace.
        audio.playEffect("sounds/none.mp3", false);
        audio.playBackgroundMusic("music/none.mp3", true);
        audio.playEffect("sounds/click.mp3", false);
        // The broken file is played only with a device, and the expected list below follows the
        // same condition.
        if (audio.hasDevice())
            audio.playEffect("sounds/broken.ogg", false);
        std::vector<std::string> missing;
        for (const std::string& line : engine.trace().lines()) {
            if (line.find("asset missing") != std::string::npos)
                missing.push_back(line);
        }
        std::vector<std::string> expected = {"0.000 asset missing \"sounds/none.mp3\"",
                                             "0.000 asset missing \"music/none.mp3\""};
        if (audio.hasDevice())
            expected.push_back("0.000 asset missing \"sounds/broken.ogg\"");
        // Whole lists are compared, so order counts, and the playable click.mp3 must not have
        // added a line.
        EXPECT_EQ(missing, expected) << driver;
    }
}

TEST_F(MixerAudioTest, MusicPausesResumesAndStops) {
    MixerAudio audio(engine_);
    ASSERT_TRUE(audio.hasDevice());
    audio.playBackgroundMusic("sounds/bg.mp3", true);
    EXPECT_TRUE(Mix_PlayingMusic());
    audio.pauseBackgroundMusic();
    // Paused music still counts as playing for Mix_PlayingMusic, so the pause has to be asked for
    // separately.
    EXPECT_TRUE(Mix_PausedMusic());
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(Mix_PausedMusic());
    // A track that cannot be read still stops the one before it.
    audio.playBackgroundMusic("sounds/broken.ogg", true);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_TRUE(traced("asset missing \"sounds/broken.ogg\""));
    audio.playBackgroundMusic("sounds/bg.mp3", false);
    EXPECT_TRUE(Mix_PlayingMusic());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(MixerAudioTest, VolumeIsHeldBetweenZeroAndOne) {
    MixerAudio audio(engine_);
    const unsigned id = audio.playEffect("sounds/click.mp3", true);
    (void)id;
    struct Case {
        float asked, kept;
        int mixVolume;
    };
    // MIX_MAX_VOLUME is 128, so 0.5 gives 64 and 0.25 gives 32. NAN compares false with every
    // number and can slip through a simple clamp; it has to end as silence.
    const Case cases[] = {{0.5f, 0.5f, MIX_MAX_VOLUME / 2},
                          {-1.0f, 0.0f, 0},
                          {2.0f, 1.0f, MIX_MAX_VOLUME},
                          {NAN, 0.0f, 0},
                          {0.25f, 0.25f, MIX_MAX_VOLUME / 4}};
    for (const Case& testCase : cases) {
        audio.setEffectsVolume(testCase.asked);
        EXPECT_EQ(audio.effectsVolume(), testCase.kept) << testCase.asked;
        // Channels playing now and channels opened later follow it.
        EXPECT_EQ(Mix_Volume(0, -1), testCase.mixVolume) << testCase.asked;
        // Earlier effects loop on and keep their channels, so this one needs another channel,
        // which must take the volume just set.
        const unsigned later = audio.playEffect("sounds/click.mp3", true);
        (void)later;
        // For channel -1 this returns the average over all channels, and the second -1 asks
        // without changing anything. One channel left behind shifts it: seven at 64 and one at 128
        // average 72.
        EXPECT_EQ(Mix_Volume(-1, -1), testCase.mixVolume) << testCase.asked;
    }
}

}  // namespace
}  // namespace engine
