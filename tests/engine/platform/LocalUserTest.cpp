/*
 * Checks how a local user's save slots map to .sav files in the data directory. Slots enter the
 * profile's list either through ScanSaveDir, which picks up existing files, or through
 * GetOrCreateSaveSlot, which adds a slot without touching the disk. Both hold names to the same
 * kind of rules and log the ones they turn down. The remaining tests cover the texts and data a
 * slot keeps, and what deleting a slot does to its file, the list and the object.
 */
#include "engine/platform/LocalUserProfile.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/platform/os/DataBuffer.h"
#include "tests/engine/platform/ServicesTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/ChildProcess.h"

namespace {

std::vector<std::string> SlotNames(const LocalUserProfile& user) {
    std::vector<std::string> names;
    for (int i = 0; i < user.GetSaveSlotCount(); ++i) names.push_back(user.GetSaveSlot(i)->GetName());
    return names;
}

// Works on its own copy. Needed for scan results because a directory is listed in no fixed order.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST(LocalUser, ScanFindsExactlyTheSaveFilesOfValidNames) {
    ServicesDataDir dir;
    const std::string thirtyOne(31, 'x');
    const std::string forty(40, 'y');
    // Three kinds of outcome: a.sav and save_2.sav become slots, files with a .sav ending but an
    // unusable name get a log line, and d.txt, f.sav.txt and the empty c.sav are passed over
    // silently.
    for (const std::string& name : {std::string("a.sav"), std::string("save_2.sav"), std::string("d.txt"),
                                    std::string("b.SAV"), std::string("e.old.sav"), thirtyOne + ".sav", forty + ".sav",
                                    std::string("sce_x.sav"), std::string("my save.sav"), std::string("f.sav.txt")})
        WriteBytesTo(dir.Join(name), "data");
    WriteBytesTo(dir.Join("c.sav"), "");
    CapturedLog log;
    LocalUserProfile user("runner");
    user.ScanSaveDir();

    EXPECT_EQ(Sorted(SlotNames(user)), (std::vector<std::string>{"a", "save_2"}));
    // Files that would be read and written under another name are passed over
    // with a line each; at start-up nothing of this is fatal.
    EXPECT_EQ(Sorted(CapturedLog::Lines()),
              Sorted({"save: skipping b.SAV (not a save slot name)", "save: skipping e.old.sav (not a save slot name)",
                      "save: skipping " + thirtyOne + ".sav (not a save slot name)",
                      "save: skipping " + forty + ".sav (not a save slot name)",
                      "save: skipping sce_x.sav (not a save slot name)",
                      "save: skipping my save.sav (not a save slot name)"}))
        << CapturedLog::Text();
    EXPECT_EQ(user.FindSaveSlot("A"), user.FindSaveSlot("a"));
    // The comparison before this would also hold for two null results, so the slot's existence is
    // asserted separately.
    ASSERT_NE(user.FindSaveSlot("A"), nullptr);
    EXPECT_TRUE(user.HasSaveSlot("SAVE_2"));
    EXPECT_FALSE(user.HasSaveSlot("e"));
    // Two slots were found, so 2 is the first index past the end; indexes out of range give null.
    EXPECT_EQ(user.GetSaveSlot(2), nullptr);
    EXPECT_EQ(user.GetSaveSlot(-1), nullptr);
    EXPECT_EQ(user.FindSaveSlot("a")->GetOwner(), &user);
}

TEST(LocalUser, SlotNamesThatCouldLeaveTheDirectoryAreRefused) {
    ServicesDataDir dir;
    CapturedLog log;
    LocalUserProfile user("runner");
    // Besides separators and dots, the list holds a name of 22 letters, one with the sce_ prefix
    // and one with a space. The log is cleared for each name so that exactly one line must follow.
    for (const char* name : {"../escape", "a/b", "/etc/passwd", "x.y", "abcdefghijklmnopqrstuv", "sce_x", "a b"}) {
        CapturedLog::Lines().clear();
        EXPECT_EQ(user.GetOrCreateSaveSlot(name), nullptr) << name;
        EXPECT_EQ(CapturedLog::Lines(),
                  std::vector<std::string>{std::string("save: invalid save slot name '") + name + "'"});
    }
    EXPECT_EQ(user.GetSaveSlotCount(), 0);

    LocalSaveSlot* slot = user.GetOrCreateSaveSlot("zintaro");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(user.GetOrCreateSaveSlot("ZINTARO"), slot) << "found ignoring case";
    EXPECT_EQ(user.GetSaveSlotCount(), 1);
    EXPECT_FALSE(PathExists(dir.Join("zintaro.sav"))) << "no file until the first save";
    Path path;
    ASSERT_TRUE(slot->GetPathName(path));
    EXPECT_EQ(std::string(path.text), dir.Join("zintaro.sav"));
}

TEST(LocalUser, SlotTextsAndBlobs) {
    LocalSaveSlot slot(nullptr, "name.with.dots");
    EXPECT_STREQ(slot.GetName(), "name");
    EXPECT_TRUE(slot.SetTitle("Auto save"));
    // The setters store what fits and return false to report the cut: 40 characters become 31 in
    // the title, and 70 become 63 in the description.
    EXPECT_FALSE(slot.SetTitle(std::string(40, 't').c_str()));
    EXPECT_EQ(std::string(slot.GetTitle()), std::string(31, 't'));
    EXPECT_FALSE(slot.SetDescription(std::string(70, 'd').c_str()));
    EXPECT_EQ(std::string(slot.GetDescription()), std::string(63, 'd'));

    const char bytes[] = "image";
    // The length 5 leaves out the literal's terminating zero, so the stored data is the five
    // letters alone.
    slot.SetMainData(bytes, 5);
    ASSERT_NE(slot.GetMainData(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(slot.GetMainData()->data), slot.GetMainData()->used), "image");
    DataBuffer* icon = DataBuffer::Create(3);
    icon->used = 3;
    icon->data[0] = 1;
    slot.SetExtraData(icon);
    ASSERT_NE(slot.GetExtraData(), nullptr);
    EXPECT_NE(slot.GetExtraData(), icon) << "a copy is kept";
    EXPECT_EQ(icon->refCount, 1);
    icon->Release();
    EXPECT_EQ(slot.GetExtraData()->data[0], 1);
    slot.SetExtraData(nullptr);
    EXPECT_EQ(slot.GetExtraData(), nullptr);

    // A slot name of 33 characters ends the process with exit code 255, so it is tried in a child.
    // The child creates a log that writes to stdout, where the message can be read back through
    // r.out.
    ChildResult r = RunInChild([] {
        CreateLog(StdoutAndFileSink);
        LocalSaveSlot tooLong(nullptr, "abcdefghijklmnopqrstuvwxyz0123456");
    });
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("string: failed to copy string 'abcdefghijklmnopqrstuvwxyz0123456' (32 < 33)"),
              std::string::npos)
        << r.out;
}

TEST(LocalUser, DeletingSlots) {
    ServicesDataDir dir;
    WriteBytesTo(dir.Join("one.sav"), "1");
    WriteBytesTo(dir.Join("two.sav"), "2");
    WriteBytesTo(dir.Join("three.sav"), "3");
    CapturedLog log;
    LocalUserProfile user("runner");
    user.ScanSaveDir();
    ASSERT_EQ(user.GetSaveSlotCount(), 3);
    LocalSaveSlot* two = user.FindSaveSlot("two");
    ASSERT_NE(two, nullptr);
    // The expected order is taken from the profile itself, since the scan may list the files in
    // any order.
    std::vector<std::string> others = SlotNames(user);
    others.erase(std::find(others.begin(), others.end(), "two"));

    // Removes the file and the list entry but leaves the object alive, so the caller still has to
    // delete it.
    EXPECT_TRUE(user.DeleteSaveSlot(two));
    EXPECT_FALSE(PathExists(dir.Join("two.sav")));
    EXPECT_EQ(SlotNames(user), others) << "order kept";
    EXPECT_STREQ(two->GetName(), "two") << "the slot itself lives on";
    EXPECT_FALSE(user.DeleteSaveSlot(two)) << "no longer in the list";
    delete two;

    LocalSaveSlot* one = user.FindSaveSlot("one");
    ASSERT_NE(one, nullptr);
    unlink(dir.Join("one.sav").c_str());
    // With the file already gone the deletion fails, and the slot stays in the list: one and three
    // make the count of 2.
    EXPECT_FALSE(user.DeleteSaveSlot(one)) << "the file had gone already";
    EXPECT_EQ(CapturedLog::Count("file: error deleting " + dir.Join("one.sav")), 1) << CapturedLog::Text();
    EXPECT_EQ(user.GetSaveSlotCount(), 2);
    EXPECT_FALSE(user.DeleteSaveSlotAt(5));
}

}  // namespace
