// A process that writes the save over and over is killed at random moments,
// many times over, and the save is loaded after each kill: every kill leaves
// a save the game takes without a question, holding the last write that had
// finished or a later one.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>

#include "game/save/SaveGame.h"
#include "tests/game/save/SaveStorageFixture.h"

namespace {

using SaveCrash = SaveStorageFixture;

// The image of write number n: a counter and bytes all over the image that
// follow it, so that a torn or mixed image cannot pass for a whole one.
void StampImage(uint32_t n) {
    SaveGameData* image = SaveGame::GetData();
    image->statistics.jumps = n;
    image->statistics.distanceRun = static_cast<float>(n);
    std::memset(image->treasures, static_cast<int>(n & 0xFF), sizeof image->treasures);
    for (SaveWorldRecord& world : image->worlds)
        for (SaveLevelRecord& level : world.levels) level.results[1].bestScore = n;
}

bool ImageIsStamped(uint32_t n) {
    const SaveGameData* image = SaveGame::GetData();
    if (image->statistics.distanceRun != static_cast<float>(n)) return false;
    for (uint8_t treasure : image->treasures)
        if (treasure != (n & 0xFF)) return false;
    for (const SaveWorldRecord& world : image->worlds)
        for (const SaveLevelRecord& level : world.levels)
            if (level.results[1].bestScore != n) return false;
    return true;
}

// The child: brings the save up as the game does, then writes new images
// until it is killed. It tells the parent once its first new image is on disk.
[[noreturn]] void WriteUntilKilled(int readyFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (!SaveGame::Exists()) {
        SaveGame::Create();
    } else if (SaveGame::StartLoad()) {
        PlatformServices::Update();
    }
    PlatformServices::Update();
    uint32_t n = SaveGame::GetStatistics()->jumps;
    for (int i = 0; i < 1000000; ++i) {
        StampImage(++n);
        if (!SaveGame::Write()) _exit(3);
        PlatformServices::Update();
        if (i == 0 && write(readyFd, "w", 1) != 1) _exit(4);
    }
    _exit(0);
}

}  // namespace

TEST_F(SaveCrash, EveryKillLeavesTheLastFinishedSaveOrALaterOne) {
    std::mt19937 random(1234567);
    constexpr int kKills = 40;
    uint32_t lastLoaded = 0;
    int killedMidWrite = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteUntilKilled(fds[1]);
        }
        close(fds[1]);
        char ready = 0;
        ASSERT_EQ(read(fds[0], &ready, 1), 1) << "kill " << kill << ": the writer did not start";
        close(fds[0]);
        usleep(static_cast<useconds_t>(random() % 4000));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << kill << ": the writer stopped by itself, status " << status;

        ErrorPopup::Clear();
        CapturedLog::Lines().clear();
        SaveGame::ReleaseStorageDevice();
        ASSERT_TRUE(Load()) << "kill " << kill << "\n" << CapturedLog::Text();
        EXPECT_TRUE(SaveGame::IsStorageReady()) << "kill " << kill << "\n" << CapturedLog::Text();
        EXPECT_EQ(ErrorPopup::GetQuestion(), 0) << "kill " << kill;
        const uint32_t loaded = SaveGame::GetStatistics()->jumps;
        EXPECT_GT(loaded, lastLoaded) << "kill " << kill << ": a finished write was lost";
        EXPECT_TRUE(ImageIsStamped(loaded)) << "kill " << kill;
        lastLoaded = loaded;

        // A killed write leaves its temporary file, never a second save; the
        // next writer clears it, so they never pile up.
        int temporaries = 0;
        for (const std::string& name : NamesInDirectory(m_dir.Path())) {
            if (name == "zintaro.sav" || name == "scores.dat") continue;
            EXPECT_EQ(name.rfind("zintaro.sav.", 0), 0u) << name;
            EXPECT_NE(name.substr(name.size() - 4), ".sav") << name;
            if (name != "zintaro.sav.bad") ++temporaries;
        }
        EXPECT_LE(temporaries, 1) << "kill " << kill << ": stale temporary files piled up";
        killedMidWrite += temporaries;
        EXPECT_FALSE(PathExists(AsideFile())) << "kill " << kill << ": the save was refused once";
    }
    RecordProperty("KilledMidWrite", killedMidWrite);
}
