/*
 * Checks a settings file of "key = value" lines from parsing through typed access to saving.
 * Loading fills an ordered list of entries with fixed-size keys and values, the getters and
 * setters work on the first entry with a matching key, and saving merges the entries into the text
 * already on disk. The merge keeps comments, blank lines and order, and a failed save must leave
 * the old file whole. Tests use a temporary directory, and the one that limits file sizes runs in
 * a child process.
 */
#include "engine/core/ConfigFile.h"

#include <csignal>
#include <dirent.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "authoring/ConfigText.h"
#include "engine/platform/os/Log.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

using Settings = std::vector<std::pair<std::string, std::string>>;

// Walks the entry list itself instead of looking keys up, so order and duplicate keys stay visible
// to the comparison.
Settings EntriesOf(const ConfigFile& config) {
    Settings settings;
    for (const ConfigEntry& entry : config.entries) settings.emplace_back(entry.key, entry.value);
    return settings;
}

// Each call overwrites the same file, then loads it. The loaded object belongs to the caller and
// is deleted once its entries are copied out.
Settings LoadText(const TempDir& dir, const std::string& text) {
    dir.WriteFile("load.cfg", text);
    ConfigFile* config = ConfigFile::Load(dir.Join("load.cfg").c_str());
    // The marker entry keeps a failed load apart from a file that loads with no settings, which
    // gives an empty list.
    if (config == nullptr) return {{"<not loaded>", ""}};
    Settings settings = EntriesOf(*config);
    delete config;
    return settings;
}

TEST(ConfigFile, LineRules) {
    TempDir dir;
    // 31 characters is the longest key or value a line may carry. At 32 the whole line is ignored
    // when loading, not cut.
    const std::string key31(31, 'k'), key32(32, 'k'), value31(31, 'v'), value32(32, 'v');
    struct Case {
        std::string line;
        Settings expected;  // empty: the line is not a setting
    } cases[] = {
        {"Fullscreen = yes", {{"Fullscreen", "yes"}}},
        {"Fullscreen=yes", {}},
        {"Fullscreen= yes", {}},
        {"Fullscreen =yes", {{"Fullscreen", "yes"}}},
        {"  # Fullscreen = yes", {}},
        {"#Fullscreen = yes", {}},
        {"", {}},
        {" \t ", {}},
        {"\t  Indented = 1", {{"Indented", "1"}}},
        {"Tabs\t=\t2", {{"Tabs", "2"}}},
        {"Wide    =    3", {{"Wide", "3"}}},
        {"Volume = 0.5   ", {{"Volume", "0.5   "}}},
        {"Name =", {{"Name", ""}}},
        {"Name = two words", {{"Name", "two words"}}},
        {"Windows = crlf\r", {{"Windows", "crlf"}}},
        {"Bad_Key = 1", {}},
        {"Bad-Key = 1", {}},
        {"NoEquals value", {}},
        {"= value", {}},
        {key31 + " = x", {{key31, "x"}}},
        {key32 + " = x", {}},
        {"Long = " + value31, {{"Long", value31}}},
        {"Long = " + value32, {}},
    };
    // The table shows that a blank must stand between key and '=', while the one after '=' is
    // optional. Blanks at the end of a value are kept, but a carriage return is dropped.
    for (const Case& c : cases) EXPECT_EQ(LoadText(dir, c.line + "\n"), c.expected) << "line '" << c.line << "'";
    EXPECT_EQ(LoadText(dir, "Last = line"), (Settings{{"Last", "line"}})) << "no line feed at the end";
}

TEST(ConfigFile, LongLinesStayOneLine) {
    TempDir dir;
    // Cut into 255-character pieces, the tail of this line would read as a setting.
    const std::string smuggled = "Junk" + std::string(251, 'x') + "Sneak = 1";
    const std::string commented = "# " + std::string(300, 'c') + "\nAfter = 2";
    // Blanks do not count towards the 31-character limits, so 300 of them before a key, or between
    // key and '=', still leave a valid setting.
    const std::string farKey = std::string(300, ' ') + "Far = 3";
    const std::string farValue = "Spaced" + std::string(300, ' ') + "= 4";
    EXPECT_EQ(LoadText(dir, ConfigText().Line(smuggled).Line(commented).Line(farKey).Line(farValue).Text()),
              (Settings{{"After", "2"}, {"Far", "3"}, {"Spaced", "4"}}));
}

TEST(ConfigFile, LoadKeepsFileOrderAndDuplicates) {
    TempDir dir;
    ConfigText text;
    text.Comment("options").Setting("B", "2").Blank().Setting("A", "1").Setting("B", "3");
    dir.WriteFile("game.cfg", text.Text());
    ConfigFile* config = ConfigFile::Load(dir.Join("game.cfg").c_str());
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(EntriesOf(*config), (Settings{{"B", "2"}, {"A", "1"}, {"B", "3"}}));
    EXPECT_STREQ(config->FindValue("B"), "2") << "lookups find the first";
    EXPECT_EQ(config->FindValue("b"), nullptr) << "keys are case-sensitive";
    delete config;
}

TEST(ConfigFile, LoadingAMissingFileIsLoggedAndNull) {
    TempDir dir;
    // The capture has to exist before the load, since it is the load that logs.
    CapturedLog log;
    const std::string path = dir.Join("none.cfg");
    EXPECT_EQ(ConfigFile::Load(path.c_str()), nullptr);
    EXPECT_EQ(log.Count("ConfigFile: could not open " + path), 1) << log.Text();
    EXPECT_EQ(ConfigFile::Load(dir.Path().c_str()), nullptr) << "a directory is no settings file";
}

TEST(ConfigFile, TypedGettersAndSetters) {
    ConfigFile* config = ConfigFile::Create();
    config->SetString("Yes", "yes");
    config->SetString("Cap", "Yes");
    config->SetString("Text", "abc");
    config->SetString("Number", "-42xyz");
    config->SetString("Half", "0.5   ");

    bool flag = false;
    EXPECT_TRUE(config->GetBool(&flag, "Yes"));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(config->GetBool(&flag, "Cap"));
    // The return value says whether the key exists, and the flag carries the setting. "Yes" with a
    // capital is therefore found but reads as false.
    EXPECT_FALSE(flag) << "only the exact 'yes' counts";
    flag = true;
    EXPECT_FALSE(config->GetBool(&flag, "Missing"));
    EXPECT_TRUE(flag) << "absent keys leave the output alone";

    int number = 7;
    EXPECT_TRUE(config->GetInt(&number, "Number"));
    // Parsing stops at the first character that cannot belong to the number, so "-42xyz" gives
    // -42.
    EXPECT_EQ(number, -42);
    EXPECT_TRUE(config->GetInt(&number, "Text"));
    EXPECT_EQ(number, 0) << "no number reads as 0";
    float value = 0.0f;
    EXPECT_TRUE(config->GetFloat(&value, "Half"));
    EXPECT_FLOAT_EQ(value, 0.5f) << "trailing blanks do not matter";
    EXPECT_FALSE(config->GetFloat(&value, "Missing"));

    EXPECT_TRUE(config->SetFloat("Gain", 0.12345f));
    // Floats are stored as text with three decimals, so a value read back can differ from the one
    // set.
    EXPECT_STREQ(config->FindValue("Gain"), "0.123");
    EXPECT_TRUE(config->SetFloat("Gain", 2.0f));
    EXPECT_STREQ(config->FindValue("Gain"), "2.000");
    EXPECT_TRUE(config->SetInt("Count", -17));
    EXPECT_STREQ(config->FindValue("Count"), "-17");
    EXPECT_TRUE(config->SetBool("Yes", false));
    EXPECT_STREQ(config->FindValue("Yes"), "no") << "set in place";
    EXPECT_TRUE(config->SetString("Name", std::string(31, 'n').c_str()));
    // False tells the caller that 32 characters did not fit; the value found afterwards has 31.
    EXPECT_FALSE(config->SetString("Name", std::string(32, 'n').c_str()));
    EXPECT_EQ(std::string(config->FindValue("Name")), std::string(31, 'n'));
    // 1e30 has 31 digits before the point, and ".000" makes it 35 characters.
    EXPECT_FALSE(config->SetFloat("Huge", 1e30f)) << "more than 31 characters are cut";
    // Five keys come from the first block, then Gain, Count, Name and Huge. Huge counts although
    // its setter returned false, so a failed set can still add an entry.
    EXPECT_EQ(config->Num(), 9);
    delete config;
}

TEST(ConfigFile, EntriesForLongKeysAreFoundAgain) {
    ConfigFile config;
    const std::string longKey(40, 'L');
    // The key is cut to 31 characters when stored. Lookups must cut theirs the same way, or the
    // 40-character key would never match and each set would add another entry.
    ConfigEntry* entry = config.GetOrAddEntry(longKey.c_str());
    EXPECT_EQ(std::string(entry->key), std::string(31, 'L'));
    EXPECT_STREQ(entry->value, "");
    config.SetInt(longKey.c_str(), 1);
    config.SetInt(longKey.c_str(), 2);
    EXPECT_EQ(config.Num(), 1) << "setting a long key twice must not add entries";
    EXPECT_STREQ(config.FindValue(std::string(31, 'L').c_str()), "2");

    config.Init();
    EXPECT_EQ(config.Num(), 0);
    EXPECT_GT(config.entries.Capacity(), 0) << "Init keeps the storage";
    config.Release();
    EXPECT_EQ(config.entries.Capacity(), 0);
}

TEST(ConfigFile, SaveWritesNewFilesAndSkipsEmptyOnes) {
    TempDir dir;
    ConfigFile config;
    const std::string path = dir.Join("game.cfg");
    EXPECT_TRUE(config.Save(path.c_str()));
    EXPECT_FALSE(PathExists(path)) << "nothing to write";
    dir.WriteFile("game.cfg", "# mine\nKeep = 1\n");
    // With no entries Save returns true without writing, so it cannot be used to empty an existing
    // file.
    EXPECT_TRUE(config.Save(path.c_str()));
    EXPECT_EQ(ReadFileBytes(path), "# mine\nKeep = 1\n") << "no entries leave the file untouched";

    const std::string fresh = dir.Join("fresh.cfg");
    config.SetString("Fullscreen", "yes");
    config.SetInt("Volume", 8);
    EXPECT_TRUE(config.Save(fresh.c_str()));
    EXPECT_EQ(ReadFileBytes(fresh), "Fullscreen = yes\nVolume = 8\n");
    config.SetInt("Volume", 9);
    EXPECT_TRUE(config.SaveNew(fresh.c_str()));
    EXPECT_EQ(ReadFileBytes(fresh), "Fullscreen = yes\nVolume = 9\n");
    // The two names are game.cfg and fresh.cfg.
    EXPECT_EQ(NamesInDirectory(dir.Path()).size(), 2u) << "no temporary files left behind";

    CapturedLog log;
    // The parent directory does not exist, so no file can be created there.
    const std::string unwritable = dir.Join("missing/game.cfg");
    EXPECT_FALSE(config.Save(unwritable.c_str()));
    EXPECT_EQ(log.Count("ConfigFile: could not save to " + unwritable), 1) << log.Text();
}

TEST(ConfigFile, MergedSaveKeepsCommentsBlanksAndOrder) {
    TempDir dir;
    const std::string longComment = "# " + std::string(400, 'c');
    ConfigText old;
    old.Comment("display").Blank().Setting("A", "1").Line("Invalid=line").Setting("Gone", "x").Line(longComment);
    old.Setting("C", "old").Line("  \t# indented comment").Setting("A", "again");
    dir.WriteFile("game.cfg", old.Text());
    const std::string path = dir.Join("game.cfg");

    ConfigFile config;
    config.SetInt("A", 2);
    config.SetInt("B", 3);
    config.SetString("C", "new");
    // The merge goes through the old lines in order. The first A takes the new value,
    // "Invalid=line" and Gone are dropped, C is rewritten where it stands, and the second A goes
    // because the single A entry is already written. B matched no line and is appended. The
    // 402-character comment must pass through uncut.
    ASSERT_TRUE(config.Save(path.c_str()));
    ConfigText expected;
    expected.Comment("display").Blank().Setting("A", "2").Line(longComment).Setting("C", "new");
    expected.Line("  \t# indented comment").Setting("B", "3");
    EXPECT_EQ(ReadFileBytes(path), expected.Text())
        << "invalid lines, lines without an entry and later lines of a written key are dropped";
    EXPECT_EQ(NamesInDirectory(dir.Path()), std::vector<std::string>{"game.cfg"}) << "no temporary file left behind";
}

TEST(ConfigFile, MergedSaveWritesDuplicatesInTurn) {
    TempDir dir;
    dir.WriteFile("dup.cfg", "K = 1\n# between\nK = 2\n");
    const std::string path = dir.Join("dup.cfg");
    ConfigFile* config = ConfigFile::Load(path.c_str());
    ASSERT_NE(config, nullptr);
    // This changes the first K entry; the second keeps "2". When saving, the first K line takes
    // the first entry and the second line the second, so the comment stays between them.
    config->SetString("K", "first");
    EXPECT_TRUE(config->SaveMerged(path.c_str()));
    EXPECT_EQ(ReadFileBytes(path), "K = first\n# between\nK = 2\n");
    delete config;
}

TEST(ConfigFile, MergedSaveAppendsBehindALastLineWithoutLineFeed) {
    TempDir dir;
    // The last line has no line feed, so the merge has to add one before appending B.
    dir.WriteFile("game.cfg", "A = 1\n# no line feed");
    ConfigFile config;
    config.SetInt("A", 5);
    config.SetInt("B", 6);
    ASSERT_TRUE(config.Save(dir.Join("game.cfg").c_str()));
    EXPECT_EQ(ReadFileBytes(dir.Join("game.cfg")), "A = 5\n# no line feed\nB = 6\n")
        << "a new setting must not end up inside the comment";
}

TEST(ConfigFile, FailedMergedSaveKeepsTheOldFile) {
    TempDir dir;
    std::string old = "# keep me\n";
    for (int i = 0; i < 50; ++i) old += "Key" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    dir.WriteFile("game.cfg", old);
    const std::string path = dir.Join("game.cfg");
    // The size limit applies to the whole process and lowering the hard limit cannot normally be
    // undone, so the save runs in a child.
    ChildResult r = RunInChild([&path] {
        // Any file grown past 100 bytes fails to write.
        signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write beyond the limit returns an error instead of ending the
        // process, which lets Save handle the failure.
        struct rlimit limit = {100, 100};
        // Exit code 3 separates a limit that could not be set from a save that wrongly succeeded,
        // which gives 1.
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        CreateLog(StdoutAndFileSink);
        ConfigFile config;
        // 50 lines of at least 15 bytes, such as "Key0 = changed", come to 750 or more, well past
        // the limit of 100.
        for (int i = 0; i < 50; ++i) config.SetString(("Key" + std::to_string(i)).c_str(), "changed");
        bool saved = config.Save(path.c_str());
        // _exit skips the normal shutdown work, so the log is flushed first for the parent to find
        // the message.
        FlushLogs();
        _exit(saved ? 1 : 0);
    });
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("ConfigFile: could not save to " + path), std::string::npos) << r.out;
    EXPECT_EQ(ReadFileBytes(path), old) << "an interrupted save must not cut the file";
    // The failed save must also remove any temporary file it made.
    EXPECT_EQ(NamesInDirectory(dir.Path()), std::vector<std::string>{"game.cfg"});
}

}  // namespace
