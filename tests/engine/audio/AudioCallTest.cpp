/*
 * Checks the audio layer at the level of single calls: the result codes and their texts, the
 * refusal of null and stale handles, the order in which a system is created, started and used, and
 * the test hooks that fake results and record calls. The handle tests run on the AudioTest
 * fixture, whose Open() gives m_project and whose Take() binds an event instance. AudioTestReset()
 * ends the current system, so a test that calls it has to create and start one again before it
 * opens a project. Queued results are used up by calls of the named kind, and the journal grows
 * only while it is switched on.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "tests/engine/audio/AudioTestSupport.h"

namespace {

// Codes from 0 to kAudioErrorBadPosition, and kAudioErrorInvalidHandle apart from them, need a
// text each of their own. Other codes below kAudioResultCodeCount share one text, and codes
// outside that range get another.
TEST(AudioResults, EveryCodeHasATextAndOnlyTheLayersCodesAreKnown) {
    EXPECT_STREQ(GetAudioResultText(kAudioOk), "Success.");
    EXPECT_STREQ(GetAudioResultText(kAudioErrorInvalidHandle), "The handle is null, stale or released.");
    // The loop below forbids this text for codes under kAudioResultCodeCount, so 96 has to lie at
    // or past the count.
    for (int code : {96, 97, 1000, -1, -36}) EXPECT_STREQ(GetAudioResultText(code), "Unknown error.") << code;
    std::set<std::string> texts;
    for (int code = 0; code < kAudioResultCodeCount; ++code) {
        const char* text = GetAudioResultText(code);
        // A null text must end the test here, because building a std::string from a null pointer
        // in the insert below is undefined.
        ASSERT_NE(text, nullptr);
        EXPECT_STRNE(text, "Unknown error.") << code;
        // insert().second is false when the set already holds the text, which is how two codes
        // with the same wording are caught. A new code placed after kAudioErrorBadPosition needs
        // this bound moved, or it is expected to be unassigned.
        if (code <= kAudioErrorBadPosition || code == kAudioErrorInvalidHandle)
            EXPECT_TRUE(texts.insert(text).second) << "code " << code << " shares its text";
        else
            EXPECT_STREQ(text, "Unassigned audio result code.") << code;
    }
}

TEST_F(AudioTest, EveryCallOnANullHandleAnswersInvalidHandle) {
    Open();
    int count = 0;
    bool flag = false;
    float value = 0.0f;
    uint32_t bits = 0;
    const char* name = nullptr;
    AudioEventInfo info = {};
    AudioGroupHandle group;
    AudioEventHandle event;
    AudioProjectHandle opened;
    AudioSamplesHandle samples;
    AudioMixerHandle otherMixer;
    AudioVoiceSetHandle voices;
    AudioVoiceHandle voice;
    std::string bytes = ProjectBytes(SmallProject());
    // Each entry pairs a label for the failure message with a call that runs only in the loop
    // below. The lambdas capture by reference, so the out variables have to be declared before the
    // table and outlive it. The system is already started and a project is open, so the handle
    // check has to come before checks of state.
    const std::pair<const char*, std::function<int()>> calls[] = {
        {"mixer", [&] { return AudioSystemMixer(AudioSystemHandle(), &otherMixer); }},
        {"start", [&] { return AudioSystemStart(AudioSystemHandle(), 1); }},
        {"open", [&] { return AudioSystemOpenProject(AudioSystemHandle(), Bytes(bytes), Size(bytes), &opened); }},
        {"add bank", [&] { return AudioSystemAddBank(AudioSystemHandle(), "b", samples, false); }},
        {"remove bank", [&] { return AudioSystemRemoveBank(AudioSystemHandle(), "b"); }},
        {"close", [&] { return AudioSystemCloseProjects(AudioSystemHandle()); }},
        {"step", [&] { return AudioSystemStep(AudioSystemHandle(), 0.1); }},
        {"samples", [&] { return AudioMixerMakeSamples(AudioMixerHandle(), Bytes(bytes), Size(bytes), &samples); }},
        {"release", [&] { return AudioSamplesRelease(AudioSamplesHandle()); }},
        {"group at", [&] { return AudioProjectGroupAt(AudioProjectHandle(), 0, false, &group); }},
        {"find group", [&] { return AudioProjectFindGroup(AudioProjectHandle(), "empty", false, &group); }},
        {"take", [&] { return AudioProjectTakeEvent(AudioProjectHandle(), 10, kAudioTakeInstance, &event); }},
        {"describe group", [&] { return AudioGroupDescribe(AudioGroupHandle(), &count, &name); }},
        {"load data", [&] { return AudioGroupLoadData(AudioGroupHandle()); }},
        {"free data", [&] { return AudioGroupFreeData(AudioGroupHandle()); }},
        {"describe", [&] { return AudioEventDescribe(AudioEventHandle(), &name, &info); }},
        {"play", [&] { return AudioEventStart(AudioEventHandle()); }},
        {"stop", [&] { return AudioEventStop(AudioEventHandle()); }},
        {"pause", [&] { return AudioEventWritePaused(AudioEventHandle(), true); }},
        {"paused?", [&] { return AudioEventReadPaused(AudioEventHandle(), &flag); }},
        {"volume", [&] { return AudioEventWriteVolume(AudioEventHandle(), 1.0f); }},
        {"volume?", [&] { return AudioEventReadVolume(AudioEventHandle(), &value); }},
        {"pitch", [&] { return AudioEventWritePitch(AudioEventHandle(), 1.0f); }},
        {"pitch?", [&] { return AudioEventReadPitch(AudioEventHandle(), &value); }},
        {"state", [&] { return AudioEventReadState(AudioEventHandle(), &bits); }},
        {"owner", [&] { return AudioEventOwnerGroup(AudioEventHandle(), &group); }},
        {"voices", [&] { return AudioEventVoices(AudioEventHandle(), &voices); }},
        {"voice count", [&] { return AudioVoiceSetCount(AudioVoiceSetHandle(), &count); }},
        {"voice", [&] { return AudioVoiceSetVoice(AudioVoiceSetHandle(), 0, &voice); }},
        {"seek", [&] { return AudioVoiceSeek(AudioVoiceHandle(), 0); }},
    };
    for (const auto& call : calls) EXPECT_EQ(call.second(), kAudioErrorInvalidHandle) << call.first;
    // The group, event and project calls above were given these as out handles, and a refusal must
    // not fill them.
    EXPECT_TRUE(group.IsNull());
    EXPECT_TRUE(event.IsNull());
    EXPECT_TRUE(opened.IsNull());

    // A handle of the right kind from before a reset is as good as null.
    AudioEventHandle kick = Take(10);
    // The new system gets the same project and a new instance of event 10, so a handle matched by
    // event id alone would wrongly work again.
    AudioTestReset();
    StartSystem(256);
    Open();
    Take(10);
    EXPECT_EQ(AudioEventStart(kick), kAudioErrorInvalidHandle);
}

// The fixture has already created and started m_system, so the first half checks that neither step
// can be repeated. The second half resets and goes through the order from the start: create,
// start, open.
TEST_F(AudioTest, TheSystemStartsOnceBeforeItOpensProjects) {
    AudioSystemHandle second;
    EXPECT_EQ(AudioSystemCreate(&second), kAudioErrorSystemExists);
    EXPECT_TRUE(second.IsNull());
    EXPECT_EQ(AudioSystemStart(m_system, 8), kAudioErrorAlreadyStarted);

    AudioTestReset();
    ASSERT_EQ(AudioSystemCreate(&m_system), kAudioOk);
    std::string bytes = ProjectBytes(SmallProject());
    AudioProjectHandle opened;
    // The bytes are good, so the missing start is the only reason for this refusal.
    EXPECT_EQ(AudioSystemOpenProject(m_system, Bytes(bytes), Size(bytes), &opened), kAudioErrorNotStarted);
    // A refused start leaves the system unstarted, otherwise the start with 1 below would answer
    // kAudioErrorAlreadyStarted.
    for (int bad : {0, -1, 65537}) EXPECT_EQ(AudioSystemStart(m_system, bad), kAudioErrorBadArgument) << bad;
    ASSERT_EQ(AudioSystemStart(m_system, 1), kAudioOk);
    // Null bytes are a bad argument, not a bad project: the reader's verdict is kept for bytes
    // that are there.
    EXPECT_EQ(AudioSystemOpenProject(m_system, nullptr, 0, &opened), kAudioErrorBadArgument);
    EXPECT_EQ(AudioSystemOpenProject(m_system, Bytes(bytes), Size(bytes), &opened), kAudioOk);
    // NAN and INFINITY are floats, and the braced list needs one element type, hence the casts to
    // double.
    for (double bad : {-0.001, static_cast<double>(NAN), static_cast<double>(INFINITY)})
        EXPECT_EQ(AudioSystemStep(m_system, bad), kAudioErrorBadArgument) << bad;
}

TEST_F(AudioTest, QueuedResultsAnswerTheNextCallsInOrder) {
    Open();
    // One queued result serves one call of its kind. Group 1 exists, so the first refusal can only
    // come from the queue; a queued kAudioOk lets the call do its work; and 120 shows that a
    // number is handed back unchanged. The fourth call finds the queue empty and runs normally.
    AudioTestQueueResult(AudioCall::kProjectGroupAt, kAudioErrorNoGroup);
    AudioTestQueueResult(AudioCall::kProjectGroupAt, kAudioOk);
    AudioTestQueueResult(AudioCall::kProjectGroupAt, 120);
    AudioGroupHandle group;
    EXPECT_EQ(AudioProjectGroupAt(m_project, 1, false, &group), kAudioErrorNoGroup);
    EXPECT_TRUE(group.IsNull()) << "a refused call leaves its out handle null";
    EXPECT_EQ(AudioProjectGroupAt(m_project, 1, false, &group), kAudioOk);
    EXPECT_FALSE(group.IsNull());
    EXPECT_EQ(AudioProjectGroupAt(m_project, 1, false, &group), 120);
    // The call before had put a good handle in group, so a refusal clears the out handle and does
    // not merely leave it alone.
    EXPECT_TRUE(group.IsNull());
    EXPECT_EQ(AudioProjectGroupAt(m_project, 1, false, &group), kAudioOk);

    // A refused call changes nothing.
    AudioEventHandle kick = Take(10);
    AudioTestQueueResult(AudioCall::kEventStart, kAudioErrorVoicesBusy);
    EXPECT_EQ(AudioEventStart(kick), kAudioErrorVoicesBusy);
    EXPECT_FALSE(View(kick).playing);
    AudioTestQueueResult(AudioCall::kProjectTakeEvent, kAudioErrorNoEvent);
    AudioEventHandle refused;
    EXPECT_EQ(AudioProjectTakeEvent(m_project, 10, kAudioTakeInstance, &refused), kAudioErrorNoEvent);
    EXPECT_TRUE(refused.IsNull());
    // Only the kick taken above is bound; the refused take added no instance.
    EXPECT_EQ(AudioTestInstances().Num(), 1);

    // A system that cannot be made gives no handle.
    AudioTestReset();
    AudioTestQueueResult(AudioCall::kSystemCreate, 12);
    AudioSystemHandle none;
    EXPECT_EQ(AudioSystemCreate(&none), 12);
    EXPECT_TRUE(none.IsNull());
    // The failed creation left no system behind, or this call would answer
    // kAudioErrorSystemExists.
    EXPECT_EQ(AudioSystemCreate(&none), kAudioOk);
}

TEST_F(AudioTest, TheJournalRecordsCallsWithTheirArgumentsWhileItIsOn) {
    Open();
    AudioGroupHandle group;
    AudioProjectGroupAt(m_project, 0, false, &group);
    EXPECT_EQ(AudioTestJournal().Num(), 0) << "off by default";

    AudioTestSetJournal(true);
    AudioProjectGroupAt(m_project, 2, true, &group);
    AudioProjectGroupAt(m_project, 7, false, &group);
    AudioProjectFindGroup(m_project, "music/loops", true, &group);
    AudioEventHandle kick;
    AudioProjectTakeEvent(m_project, 10, kAudioTakeInstance, &kick);
    AudioEventWriteVolume(kick, 0.5f);
    AudioEventStart(AudioEventHandle());
    AudioSystemStep(m_system, 0.25);
    // The stop after this must not be recorded, while the entries gathered so far stay readable.
    AudioTestSetJournal(false);
    AudioEventStop(kick);

    const DynArray<AudioJournalEntry>& journal = AudioTestJournal();
    // The count has to match before the loop runs, because the loop indexes expected with the
    // journal's own length.
    ASSERT_EQ(journal.Num(), 7);
    // What the arguments mean depends on the call. A group lookup by index records the index and
    // the flag, so (2, true) gives 2 and 1, while a lookup by name records the index it found, 1
    // for "music/loops", and the name as text. Event calls record the event id, and a null handle
    // or a system call gives -1.
    struct Expected {
        AudioCall call;
        int result;
        int64_t arg0;
        int64_t arg1;
        double value;
        const char* text;
    } expected[] = {
        {AudioCall::kProjectGroupAt, kAudioOk, 2, 1, 0.0, ""},
        {AudioCall::kProjectGroupAt, kAudioErrorNoGroup, 7, 0, 0.0, ""},
        {AudioCall::kProjectFindGroup, kAudioOk, 1, 1, 0.0, "music/loops"},
        {AudioCall::kProjectTakeEvent, kAudioOk, 10, kAudioTakeInstance, 0.0, ""},
        {AudioCall::kEventWriteVolume, kAudioOk, 10, 0, 0.5, ""},
        {AudioCall::kEventStart, kAudioErrorInvalidHandle, -1, 0, 0.0, ""},
        {AudioCall::kSystemStep, kAudioOk, -1, 0, 0.25, ""},
    };
    for (int i = 0; i < journal.Num(); ++i) {
        const AudioJournalEntry& entry = journal[i];
        const Expected& e = expected[i];
        EXPECT_EQ(entry.call, e.call) << i << ": " << GetAudioCallName(entry.call);
        EXPECT_EQ(entry.result, e.result) << GetAudioCallName(entry.call);
        EXPECT_EQ(entry.args[0], e.arg0) << GetAudioCallName(entry.call);
        EXPECT_EQ(entry.args[1], e.arg1) << GetAudioCallName(entry.call);
        // Comparing doubles exactly is sound here, since 0.5 and 0.25 have exact binary forms,
        // also after passing through a float.
        EXPECT_EQ(entry.value, e.value) << GetAudioCallName(entry.call);
        // Calls without a text must record an empty string, as EXPECT_STREQ does not treat null
        // and "" as equal.
        EXPECT_STREQ(entry.text, e.text) << GetAudioCallName(entry.call);
    }
    EXPECT_STREQ(GetAudioCallName(AudioCall::kVoiceSeek), "AudioVoiceSeek");
    EXPECT_STREQ(GetAudioCallName(AudioCall::kSetupMemory), "AudioSetupMemory");
    AudioTestClearJournal();
    EXPECT_EQ(AudioTestJournal().Num(), 0);
}

}  // namespace
