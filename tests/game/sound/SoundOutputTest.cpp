#include "engine/audio/AudioOutput.h"
#include "tests/game/sound/SoundTestSupport.h"
#include "tests/support/EnvOverride.h"

namespace {

std::vector<std::string> AudioLines() {
    std::vector<std::string> lines;
    for (const std::string& line : CapturedLog::Lines())
        if (line.rfind("audio: ", 0) == 0) lines.push_back(line);
    return lines;
}

// The sound system's start opens the output (the tests' driver is SDL's
// dummy), each update publishes what sounds, and the shutdown closes it.
TEST_F(SoundTest, StartUpOpensTheOutputEachUpdatePublishesAndShutdownClosesIt) {
    CapturedLog log;
    StartSound();
    EXPECT_EQ(AudioLines(), std::vector<std::string>{"audio: 44100 Hz, 512 frames a buffer (dummy)"});
    ASSERT_TRUE(IsAudioOutputRunning());
    for (int i = 0; i < 3; ++i) UpdateSoundSystem();
    EXPECT_EQ(GetAudioOutputCounts().published, 3u);
    PumpLoads();
    ShutdownSoundSystem();
    m_soundStarted = false;
    EXPECT_FALSE(IsAudioOutputRunning());
}

TEST_F(SoundTest, WithoutASoundDeviceTheGameStartsSilentWithOneLogLine) {
    EnvOverride driver("SDL_AUDIODRIVER", "nosuchdriver");
    CapturedLog log;
    StartSound();
    const std::vector<std::string> lines = AudioLines();
    ASSERT_EQ(lines.size(), 1u) << CapturedLog::Text();
    EXPECT_NE(lines[0].find("; the game runs silent"), std::string::npos) << lines[0];
    EXPECT_FALSE(IsAudioOutputRunning());
    // The rest of the sound system stands as with a device.
    EXPECT_TRUE(IsSoundGroupLoaded(0));
    PumpLoads();
    EXPECT_TRUE(IsSoundBankLoaded(Sound().banks[0]));
    UpdateSoundSystem();
    EXPECT_EQ(CapturedLog::Text().find("FMOD error"), std::string::npos) << CapturedLog::Text();
}

}  // namespace
