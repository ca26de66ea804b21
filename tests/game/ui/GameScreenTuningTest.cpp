// The in-game screen's set-up reads "Gameplay/tune.data": the demo file's
// values are the ones played, and a bad file stops the program.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "authoring/PackageTocWriter.h"
#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/platform/os/Log.h"
#include "engine/resource/ResourceManager.h"
#include "game/tuning/TuneDataFormat.h"
#include "game/tuning/TuneDataResource.h"
#include "game/tuning/TuningValues.h"
#include "game/ui/GameScreen.h"
#include "game/ui/GameScreenServices.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/ScreenTable.h"
#include "tests/support/BytePatch.h"
#include "tests/support/FatalChild.h"
#include "tests/support/RenderTestRenderer.h"
#include "tests/support/TempDir.h"

namespace {

// Runs the game screen's Init against a demo data directory and checks what its tuning load leaves
// behind. The runs happen inside callbacks given to the child and fatal-run helpers, because the
// tuning values are shared by the whole process and a rejected file ends it. StartResources must
// come before InitScreen, which hands the load on to the live services. The good run then prints
// the gravity for the parent to compare, while the bad runs damage the directory first and expect
// a fatal message.
void StartResources(const std::string& dir) {
    InitFileRequests(PlatformConfig());
    ResourceManagerConfig config;
    StrCopyOrDie(config.resourceDir, dir.c_str(), kPathSize);
    ResourceManager::Init(config);
}

// Requests are cancelled while the resource manager still exists, so none is left waiting on it
// when it shuts down.
void StopResources() {
    CancelFileRequests();
    ResourceManager::Shutdown();
}

// The demo data with its tuning file replaced by bytes (removed when
// remove is set), listed again.
void ReplaceTuneData(const std::string& dir, const std::string& bytes, bool remove) {
    std::string path = dir + "/Gameplay/tune.data";
    if (remove) {
        unlink(path.c_str());
    } else {
        // Mode "wb" empties the old file first, so shorter contents leave no tail behind, and it
        // writes the bytes untranslated.
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    // Without a new listing the package would still describe the file as it was before the change.
    std::string error;
    ASSERT_TRUE(WritePackageToc(dir, &error)) << error;
}

// The screen's set-up with only its tuning load the program's: no menu system
// runs here.
class TuningOnly : public GameScreenServices {
public:
    void LoadTuning() override { GetLiveGameScreenServices().LoadTuning(); }
};

void InitScreen() {
    // Static, so the object outlives the calls that hold a pointer to it; the pointer is withdrawn
    // after Init all the same.
    static TuningOnly tuningOnly;
    auto* screen = static_cast<GameScreen*>(GetScreen(kMenuGame));
    screen->SetServices(&tuningOnly);
    screen->Init();
    screen->SetServices(nullptr);
}

}  // namespace

TEST(GameScreenTuning, InitPlaysTheDemoFilesValues) {
    TempDir temp;
    ASSERT_TRUE(WriteDemoData(temp.Path()));
    ChildResult r = RunInChild([&] {
        CreateLog(StdoutAndFileSink);
        // The compiled-in gravity points up; the demo file's points down.
        if (Tuning::GravityNormal <= 0.0f) std::_Exit(2);
        StartResources(temp.Path());
        InitScreen();
        // The value crosses to the parent as text, so the four decimals and the newline here must
        // match the string searched for below.
        std::printf("gravity %.4f\n", static_cast<double>(Tuning::GravityNormal));
        std::fflush(stdout);
        StopResources();
    });
    EXPECT_TRUE(r.exited && r.exitCode == 0) << r.out << r.err;
    EXPECT_NE(r.out.find("gravity -85.3333\n"), std::string::npos) << r.out;
}

TEST(GameScreenTuning, InitStopsOnABadFile) {
    TempDir temp;
    ASSERT_TRUE(WriteDemoData(temp.Path()));
    const std::string demo = ReadFileBytes(temp.Join("Gameplay/tune.data"));
    // The cases below depend on a full-size file: one patches offset 700 and another cuts the last
    // four bytes.
    ASSERT_EQ(demo.size(), kTuneDataSize);
    // XOR with 0x10 flips one bit, so the patched byte differs from the original whatever its
    // value, and the length stays right. The missing-file case leaves its bytes unused, because
    // remove is set.
    const struct {
        const char* name;
        std::string bytes;
        bool remove;
        const char* message;
    } cases[] = {
        {"a changed value byte", PatchU8(demo, 700, static_cast<uint8_t>(demo[700] ^ 0x10)), false,
         kTuneDataFatalMessage},
        {"a short file", demo.substr(0, demo.size() - 4), false, kTuneDataFatalMessage},
        {"no file", "", true, "resource: failed to load required file Gameplay/tune.data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case keeps one case's damage out of the next.
        TempDir dir;
        ASSERT_TRUE(WriteDemoData(dir.Path()));
        ReplaceTuneData(dir.Path(), c.bytes, c.remove);
        ExpectFatalRun(
            [&] {
                StartResources(dir.Path());
                InitScreen();
            },
            c.message);
    }
}
