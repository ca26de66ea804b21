// The local score file "scores.dat", read from disk as the services open it:
// every board is read in full, and a writable table takes one score and
// writes itself back, which must open again with the score in place.

#include <cstdlib>
#include <cstring>

#include "authoring/ScoreFileWriter.h"
#include "engine/core/DynArray.h"
#include "engine/platform/LeaderboardFile.h"
#include "engine/platform/LeaderboardRequests.h"
#include "engine/platform/LocalUserProfile.h"
#include "engine/platform/PlatformServices.h"
#include "fuzz/FuzzTarget.h"

namespace {

constexpr uint32_t kBoardCount = 8;

// The services with boards to look up; no score file of their own.
void StartServices() {
    static bool started = false;
    if (started) return;
    started = true;
    static uint32_t ids[kBoardCount];
    for (uint32_t i = 0; i < kBoardCount; ++i) ids[i] = 1000 + i;
    PlatformServicesSettings settings;
    settings.leaderboardIds = ids;
    settings.leaderboardCount = kBoardCount;
    PlatformServices::Init(settings);
    // Before the static destructors, so that nothing looks leaked at exit.
    std::atexit([] { PlatformServices::Shutdown(); });
}

void ReadEveryBoard(const LeaderboardFile& file) {
    DynArray<LeaderboardRow> rows;
    for (uint32_t i = 0; i < kBoardCount; ++i) {
        file.ReadRows(rows, PlatformServices::GetLeaderboard(static_cast<int>(i)), 0, 1000);
        for (const LeaderboardRow& row : rows)
            if (std::memchr(row.name, '\0', sizeof row.name) == nullptr) FuzzFinding();
    }
}

void Feed(const uint8_t* data, size_t size) {
    StartServices();
    static const std::string path = FuzzWorkDir() + "/scores.dat";
    if (!WriteFuzzFile(path, data, size)) FuzzFinding();
    LeaderboardFile* file = LeaderboardFile::Open(path.c_str());
    if (file == nullptr) return;
    for (uint32_t i = 0; i < file->GetBoardCount(); ++i) file->GetBoardTableEntry(i);
    ReadEveryBoard(*file);

    if (file->IsWritable()) {
        const LeaderboardDescriptor* board = PlatformServices::GetLeaderboard(static_cast<int>(size % kBoardCount));
        const uint64_t score = 1000 + size;
        const int position = file->PostScore(board, PlatformServices::GetLocalUser(), score);
        LeaderboardFile* again = LeaderboardFile::Open(path.c_str());
        if (again == nullptr || !again->IsWritable()) FuzzFinding();
        if (position >= 0) {
            DynArray<LeaderboardRow> rows;
            again->ReadRows(rows, board, static_cast<uint32_t>(position), 1);
            if (rows.Num() != 1 || rows[0].score != score) FuzzFinding();
        }
        delete again;
    }
    delete file;
}

void Seeds(std::vector<FuzzSeed>& seeds) {
    ScoreFileWriter game(kBoardCount, 10);
    game.Add(0, "Ada", 52000);
    game.Add(0, "Bo", 31000);
    game.Add(0, "Cyd", 31000);
    game.Add(3, "a name of exactly thirty-one ch", uint64_t{1} << 40);
    game.Add(7, "Dee", 7);
    const std::string built = game.Build();
    seeds.push_back({"boards", built});

    // Edited by hand: readable, but takes no scores.
    std::string tampered = built;
    tampered[game.EntryOffset(0, 0) + 32] ^= 1;
    seeds.push_back({"tampered", tampered});

    ScoreFileWriter full(1, 3);
    for (uint64_t score : {300, 200, 100}) full.Add(0, "Full", score);
    seeds.push_back({"full-board", full.Build()});

    seeds.push_back({"empty-table", ScoreFileWriter(kBoardCount, 0).Build()});
}

}  // namespace

ZINTARO_FUZZ_TARGET("score_file_fuzz", Feed, Seeds);
