/*
 * Checks an audio project def and writes it as a header, a table of group names and a table of
 * events. Events refer to groups by their index, so the group table keeps the def's order. The
 * header comes first but holds the offsets of both tables, so these are reserved and patched when
 * each table begins. All checks run before the first byte is written, and a failure leaves *bytes
 * as it was.
 */
#include "authoring/AudioProjectWriter.h"

#include <set>

#include "authoring/ByteWriter.h"
#include "engine/audio/AudioProjectFormat.h"

namespace {

bool Fail(std::string* error, const std::string& reason) {
    if (error != nullptr) *error = reason;
    return false;
}

// The name must be shorter than its field to leave room for a terminator, and hold only characters
// from space to tilde. Group and event names share this rule.
bool NameFits(const std::string& name) {
    if (name.empty() || name.size() >= kAudioNameSize) return false;
    for (char c : name)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

}  // namespace

bool BuildAudioProject(const AudioProjectDef& project, std::string* bytes, std::string* error) {
    if (project.groups.size() > kAudioMaxGroups) return Fail(error, "too many groups");
    if (project.events.size() > kAudioMaxEvents) return Fail(error, "too many events");
    std::set<std::string> groupNames;
    for (const std::string& name : project.groups) {
        if (!NameFits(name)) return Fail(error, "bad group name: " + name);
        // insert reports false in second when the name is already there, so one call both tests
        // and records it.
        if (!groupNames.insert(name).second) return Fail(error, "group name repeated: " + name);
    }
    std::set<int32_t> ids;
    uint32_t instances = 0;
    for (const AudioEventDef& event : project.events) {
        const std::string which = "event " + std::to_string(event.id);
        if (event.id < 0) return Fail(error, "negative event id");
        if (!ids.insert(event.id).second) return Fail(error, which + ": id repeated");
        if (!NameFits(event.name)) return Fail(error, which + ": bad name");
        // The size is cast to a signed type so that -1, no group, compares correctly; with two
        // groups -1, 0 and 1 pass.
        if (event.group < -1 || event.group >= static_cast<int32_t>(project.groups.size()))
            return Fail(error, which + ": group out of range");
        // kAudioNoLength is the lowest value allowed, and a length of 0 passes.
        if (event.lengthMs < kAudioNoLength) return Fail(error, which + ": bad length");
        if (event.instances < 1 || event.instances > static_cast<int>(kAudioMaxInstancesPerEvent))
            return Fail(error, which + ": bad instance count");
        if (event.channels < 1 || event.channels > static_cast<int>(kAudioMaxChannels))
            return Fail(error, which + ": bad channel count");
        instances += static_cast<uint32_t>(event.instances);
    }
    // A limit on the sum over all events, so a project can fail here although each event is within
    // its own limit.
    if (instances > kAudioMaxInstances) return Fail(error, "too many instances");

    ByteWriter out;
    out.U32(kAudioProjectMagic);
    out.U32(kAudioProjectVersion);
    out.U32(static_cast<uint32_t>(project.groups.size()));
    size_t groupTable = out.ReserveU32();
    out.U32(static_cast<uint32_t>(project.events.size()));
    size_t eventTable = out.ReserveU32();
    out.PatchU32(groupTable, static_cast<uint32_t>(out.Position()));
    // A group record is nothing but the padded name, so its index alone gives its place in the
    // table.
    for (const std::string& name : project.groups) out.Name(name, kAudioGroupRecordSize);
    out.PatchU32(eventTable, static_cast<uint32_t>(out.Position()));
    for (const AudioEventDef& event : project.events) {
        out.I32(event.id);
        out.I32(event.group);
        out.I32(event.lengthMs);
        out.U16(static_cast<uint16_t>(event.instances));
        out.U16(static_cast<uint16_t>(event.channels));
        out.Name(event.name, kAudioNameSize);
    }
    *bytes = out.Data();
    return true;
}

// A def that fails its checks returns before path is touched.
bool WriteAudioProject(const std::string& path, const AudioProjectDef& project, std::string* error) {
    std::string bytes;
    if (!BuildAudioProject(project, &bytes, error)) return false;
    ByteWriter out;
    out.Bytes(bytes);
    if (!out.WriteTo(path)) return Fail(error, "cannot write " + path);
    return true;
}
