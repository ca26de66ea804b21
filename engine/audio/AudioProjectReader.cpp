/*
 * Turns the bytes of an audio project file into an AudioProjectData and looks events up in it by
 * id. ReadAudioProject checks the header and the bounds of both tables first, then reads the
 * groups, then the events, since an event's group index is checked against the groups already
 * read. The first problem ends the reading with a result that names it and the record's index, or
 * -1 when the header is at fault. The output is filled in place, so after a failure it may hold
 * part of the project. FindAudioEvent needs the sorted index that a successful read leaves behind.
 */
#include "engine/audio/AudioProjectReader.h"

#include <algorithm>
#include <cstring>

#include "engine/core/ByteReader.h"

namespace {

AudioReadResult Bad(const char* what, int32_t index) { return BadAudioData(what, index); }

AudioReadResult ReadGroups(const uint8_t* data, uint32_t table, uint32_t count, AudioProjectData* out) {
    out->groups.SetNum(static_cast<int>(count));
    for (uint32_t i = 0; i < count; ++i) {
        // No bounds check here: the caller has already checked that the whole table lies inside
        // the file.
        const uint8_t* record = data + table + static_cast<size_t>(i) * kAudioGroupRecordSize;
        if (!ReadAudioName(record, out->groups[static_cast<int>(i)].name))
            return Bad("bad group name", static_cast<int32_t>(i));
    }
    // Groups are found by name, so no two may share one.
    DynArray<int32_t> order;
    order.SetNum(static_cast<int>(count));
    for (int i = 0; i < order.Num(); ++i) order[i] = i;
    const DynArray<AudioGroupRecord>& groups = out->groups;
    // Sorting indices puts equal names side by side while the records keep their file order, which
    // is what events refer to. The order among equal names is unspecified, hence the max below to
    // report the later of the two.
    std::sort(order.begin(), order.end(),
              [&](int32_t a, int32_t b) { return std::strcmp(groups[a].name, groups[b].name) < 0; });
    for (int i = 1; i < order.Num(); ++i)
        if (std::strcmp(groups[order[i - 1]].name, groups[order[i]].name) == 0)
            return Bad("group name repeated", std::max(order[i - 1], order[i]));
    return AudioReadResult();
}

AudioReadResult ReadEvents(const uint8_t* data, size_t size, uint32_t table, uint32_t count, AudioProjectData* out) {
    out->events.SetNum(static_cast<int>(count));
    uint32_t instances = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t index = static_cast<int32_t>(i);
        ByteReader reader(data, size);
        reader.Seek(table + static_cast<size_t>(i) * kAudioEventRecordSize);
        AudioEventRecord& event = out->events[index];
        event.id = reader.I32();
        event.group = reader.I32();
        event.lengthMs = reader.I32();
        event.instances = reader.U16();
        event.channels = reader.U16();
        if (reader.Failed()) return Bad("event records outside the file", index);
        if (event.id < 0) return Bad("negative event id", index);
        // -1 passes as no group; in a project without groups it is the only value that does.
        if (event.group < kAudioNoGroup || event.group >= out->groups.Num()) return Bad("bad group index", index);
        if (event.lengthMs < kAudioNoLength) return Bad("bad event length", index);
        if (event.instances < 1 || event.instances > kAudioMaxInstancesPerEvent)
            return Bad("bad instance count", index);
        if (event.channels < 1 || event.channels > kAudioMaxChannels) return Bad("bad channel count", index);
        // Checked after each addition, so the sum stays at most 65536 + 255 and cannot wrap.
        instances += event.instances;
        if (instances > kAudioMaxInstances) return Bad("too many instances", index);
        // The fields read so far take 16 bytes, so the reader now stands at the name; a read added
        // or removed above would shift it.
        if (!ReadAudioName(data + reader.Position(), event.name)) return Bad("bad event name", index);
    }
    out->eventsById.SetNum(static_cast<int>(count));
    for (int i = 0; i < out->eventsById.Num(); ++i) out->eventsById[i] = i;
    const DynArray<AudioEventRecord>& events = out->events;
    // Equal ids are ordered by index, so the repeat reported is the later record: ids 7, 3, 7 sort
    // to 1, 0, 2, and the pair 0, 2 reports 2.
    std::sort(out->eventsById.begin(), out->eventsById.end(), [&](int32_t a, int32_t b) {
        return events[a].id < events[b].id || (events[a].id == events[b].id && a < b);
    });
    for (int i = 1; i < out->eventsById.Num(); ++i) {
        int32_t a = out->eventsById[i - 1];
        int32_t b = out->eventsById[i];
        if (events[a].id == events[b].id) return Bad("event id repeated", b);
    }
    return AudioReadResult();
}

}  // namespace

AudioReadResult ReadAudioProject(const uint8_t* data, size_t size, AudioProjectData* out) {
    ByteReader header(data, size);
    uint32_t magic = header.U32();
    uint32_t version = header.U32();
    if (header.Failed()) return Bad("header outside the file", -1);
    AudioReadResult start = CheckAudioMagicAndVersion(magic, version, kAudioProjectMagic, kAudioProjectVersion);
    if (start.status != AudioReadStatus::kOk) return start;
    uint32_t groupCount = header.U32();
    uint32_t groupTable = header.U32();
    uint32_t eventCount = header.U32();
    uint32_t eventTable = header.U32();
    if (header.Failed()) return Bad("header outside the file", -1);
    // The counts come from the file, so they are capped before they size an array or are cast to
    // int.
    if (groupCount > kAudioMaxGroups) return Bad("too many groups", -1);
    if (eventCount > kAudioMaxEvents) return Bad("too many events", -1);
    if (!TableFits(groupTable, groupCount, kAudioGroupRecordSize, size))
        return Bad("group records outside the file", -1);
    if (!TableFits(eventTable, eventCount, kAudioEventRecordSize, size))
        return Bad("event records outside the file", -1);

    AudioReadResult result = ReadGroups(data, groupTable, groupCount, out);
    if (result.status != AudioReadStatus::kOk) return result;
    return ReadEvents(data, size, eventTable, eventCount, out);
}

// Binary search over eventsById, returning an index into events, not a place in the sorted order.
// With ids 7, 3, 9 the order is 1, 0, 2: id 7 gives 0, while id 8 lands on the entry for 9 and
// gives -1.
int FindAudioEvent(const AudioProjectData& project, int32_t id) {
    const DynArray<int32_t>& order = project.eventsById;
    const int32_t* found = std::lower_bound(order.begin(), order.end(), id,
                                            [&](int32_t index, int32_t key) { return project.events[index].id < key; });
    if (found == order.end() || project.events[*found].id != id) return -1;
    return *found;
}
