/*
 * Turns a library record and its data block into a new template object whose class follows from
 * the record's type id. The argument builders stack, each adding a piece of the block to the one
 * before: box, params, scene lists, approach velocity. Small function templates pair such
 * arguments with a constructor shape, and the switch in CreateTemplate picks a pairing for the id.
 * Nothing is kept between calls. The arguments point into the record and the block, so both must
 * live until the constructor returns. IsSupportedType keeps its own list of ids, which has to
 * change together with the switch.
 */
#include "game/beats/BeatTypeFactory.h"

#include "engine/platform/os/FatalError.h"
#include "game/beats/BeatLibraryReader.h"
#include "game/beats/BlockableBeats.h"
#include "game/beats/BossBeats.h"
#include "game/beats/BossThrownBeats.h"
#include "game/beats/CannonBeats.h"
#include "game/beats/CheckPointBeats.h"
#include "game/beats/HazardBeats.h"
#include "game/beats/JumpPadBeats.h"
#include "game/beats/KeyDoorBeats.h"
#include "game/beats/KickableBeats.h"
#include "game/beats/LateBossBeats.h"
#include "game/beats/LevelEndBeats.h"
#include "game/beats/LoopBeats.h"
#include "game/beats/ObstacleBeats.h"
#include "game/beats/PickupBeats.h"
#include "game/beats/SceneryBeats.h"
#include "game/beats/TriggerBeats.h"
#include "game/beats/TutorialPromptBeat.h"

namespace {

// The arguments every type takes from its record: the name and the box.
BeatTemplateArgs BoxArgs(const BeatLibraryRecord& record, const BeatLibraryData& data) {
    // Whatever is not set here keeps its default: null scene lists, a zero approach velocity and
    // null params.
    BeatTemplateArgs args;
    args.name = record.name;
    // The box is centred on the instance in x and stands on its y. A width of 3 and a height of 2
    // give (-1.5, 0, 3, 2), which covers x - 1.5 to x + 1.5 and y to y + 2.
    args.bounds[0] = -data.width / 2.0f;
    args.bounds[1] = 0.0f;
    args.bounds[2] = data.width;
    args.bounds[3] = data.height;
    args.spawnMode = 0;
    args.hideOnFreeze = 1;
    return args;
}

// Adds the block's params by address. The template's constructor copies them, so the pointer is
// not needed after construction.
BeatTemplateArgs ParamsArgs(const BeatLibraryRecord& record, const BeatLibraryData& data) {
    BeatTemplateArgs args = BoxArgs(record, data);
    args.params = &data.params;
    return args;
}

// Adds the scene lists, again as pointers into the block, which the template's constructor splits
// and loads.
BeatTemplateArgs SceneArgs(const BeatLibraryRecord& record, const BeatLibraryData& data) {
    BeatTemplateArgs args = ParamsArgs(record, data);
    // The loop runs over the library's group count but writes into an array of kBeatPartGroupCount
    // entries, so the library's count must not exceed that one.
    for (int group = 0; group < kBeatLibraryGroupCount; ++group) args.sceneLists[group] = data.sceneLists[group];
    return args;
}

// The full set of arguments. The approach velocity is what the default OnSpawn uses to put a beat
// back and let it fly in; the smaller sets leave it at zero, which keeps the beat in place.
BeatTemplateArgs StandardArgs(const BeatLibraryRecord& record, const BeatLibraryData& data) {
    BeatTemplateArgs args = SceneArgs(record, data);
    args.approachVelocity[0] = data.approachVelocity[0];
    args.approachVelocity[1] = data.approachVelocity[1];
    return args;
}

// For classes that need nothing beyond the full arguments. Template must derive from BeatTemplate
// and be constructible from BeatTemplateArgs alone.
template <typename Template>
BeatTemplate* Standard(const BeatLibraryRecord& record, const BeatLibraryData& data) {
    return new Template(StandardArgs(record, data));
}

// For types that take only box and params. Their scene lists stay null, so the default CreatePart
// finds no scenes and adds no parts, even if the block names some.
template <typename Template>
BeatTemplate* WithParams(const BeatLibraryRecord& record, const BeatLibraryData& data) {
    return new Template(ParamsArgs(record, data));
}

// Passes the block's two extra values in their stored order. For type 4 they arrive as amplitude
// and then period; both are plain floats there, so a swap would still compile.
template <typename Template>
BeatTemplate* WithValues(const BeatLibraryRecord& record, const BeatLibraryData& data) {
    return new Template(StandardArgs(record, data), data.values[0], data.values[1]);
}

// For classes that serve several ids. The value tells the class which one it stands for, either as
// the id itself or as an offset from the first id of the range, depending on the case in
// CreateTemplate.
template <typename Template>
BeatTemplate* WithId(const BeatLibraryRecord& record, const BeatLibraryData& data, int32_t value) {
    return new Template(StandardArgs(record, data), value);
}

}  // namespace

namespace BeatLibrary {

// Lets a caller test an id without running into the fatal error of CreateTemplate. The ids refused
// here are exactly those without a case there, which leaves 86 of the 96.
bool IsSupportedType(int32_t type) {
    // Needed before the switch, whose default accepts: without it, 0 or 97 would count as
    // supported.
    if (type < 1 || type > 96) return false;
    switch (type) {
        case 6:
        case 7:
        case 8:
        case 10:
        case 11:
        case 14:
        case 16:
        case 17:
        case 32:
        case 86:
            return false;
        default:
            return true;
    }
}

// Which helper a case uses decides how much of the block reaches the template; data left out is
// dropped without a message. A new id needs a case here and must also be let through by
// IsSupportedType.
BeatTemplate* CreateTemplate(const BeatLibraryRecord& record, const BeatLibraryData& data) {
    const BeatLibraryRecord& r = record;
    const BeatLibraryData& d = data;
    int32_t type = record.type;
    switch (type) {
        case 1:
            // The only type built from name and box alone: its params, scenes and approach
            // velocity stay at their defaults whatever the block holds.
            return new BeatType01Template(BoxArgs(r, d));
        case 2:
            return Standard<BeatType02Template>(r, d);
        case 3:
            return Standard<BeatType03Template>(r, d);
        case 4:
            return WithValues<BeatType04Template>(r, d);
        case 5:
            return WithValues<BeatType05Template>(r, d);
        case 9:
            return WithParams<BeatType09Template>(r, d);
        case 12:
            return WithParams<BeatType12Template>(r, d);
        case 13:
            return WithParams<BeatType13Template>(r, d);
        case 15:
            return WithParams<LevelMenuTemplate>(r, d);
        case 18:
            return Standard<BeatType18Template>(r, d);
        case 19:
            return Standard<BeatType19Template>(r, d);
        case 20:
            return Standard<BeatType20Template>(r, d);
        case 21:
            return Standard<BeatType21Template>(r, d);
        case 22:
            return WithValues<BeatType22Template>(r, d);
        case 23:
            return Standard<BeatType23Template>(r, d);
        case 24:
        case 25:
        case 26:
            // This class gets the library id itself, 24 to 26.
            return WithId<BeatTypes24To26Template>(r, d, type);
        case 27:
        case 28:
            // This class gets an offset instead of the id: 27 gives 0 and 28 gives 1.
            return WithId<BeatTypes27To28Template>(r, d, type - 27);
        case 29:
            return Standard<BeatType29Template>(r, d);
        case 30:
            return Standard<EndSequenceTemplate>(r, d);
        case 31:
            return Standard<CannonBaseTemplate>(r, d);
        case 33:
            return Standard<CheckPointTemplate>(r, d);
        case 34:
            return Standard<CheckPointCompanionTemplate>(r, d);
        case 35:
        case 36:
        case 37:
            // An offset again: 35, 36 and 37 give 0, 1 and 2.
            return WithId<BeatTypes35To37Template>(r, d, type - 35);
        case 38:
            return Standard<BeatType38Template>(r, d);
        case 39:
        case 40:
        case 41:
        case 42:
            return WithId<LoopTemplate>(r, d, type);
        case 43:
        case 44:
        case 45:
        case 46:
        case 47:
        case 48:
        case 49:
            return WithId<BeatTypes43To49Template>(r, d, type);
        case 50:
        case 51:
        case 52:
        case 53:
        case 54:
        case 55:
        case 56:
            return WithId<BeatTypes50To56Template>(r, d, type);
        case 57:
            return Standard<BeatType57Template>(r, d);
        case 58:
            return Standard<BeatType58Template>(r, d);
        case 59:
            return Standard<BeatType59Template>(r, d);
        case 60:
            return Standard<BeatType60Template>(r, d);
        case 61:
            return Standard<BeatType61Template>(r, d);
        case 62:
            return Standard<BeatType62Template>(r, d);
        case 63:
            return Standard<BeatType63Template>(r, d);
        case 64:
            return Standard<BeatType64Template>(r, d);
        case 65:
            return Standard<BeatType65Template>(r, d);
        case 66:
            return Standard<BossDepthDropTemplate>(r, d);
        case 67:
            return Standard<BeatType67Template>(r, d);
        case 68:
            return Standard<BeatType68Template>(r, d);
        case 69:
            return Standard<BeatType69Template>(r, d);
        case 70:
            return Standard<BeatType70Template>(r, d);
        case 71:
            return Standard<BeatType71Template>(r, d);
        case 72:
            return Standard<BeatType72Template>(r, d);
        case 73:
            return Standard<BeatType73Template>(r, d);
        case 74:
            return Standard<BeatType74Template>(r, d);
        case 75:
            return Standard<BeatType75Template>(r, d);
        case 76:
            return Standard<BeatType76Template>(r, d);
        case 77:
            return Standard<BeatType77Template>(r, d);
        case 78:
            return Standard<BeatType78Template>(r, d);
        case 79:
            return Standard<BeatType79Template>(r, d);
        case 80:
            return Standard<BeatType80Template>(r, d);
        case 81:
            return Standard<BeatType81Template>(r, d);
        case 82:
            return WithParams<BeatType82Template>(r, d);
        case 83:
            return WithParams<BeatType83Template>(r, d);
        case 84:
            return Standard<BeatType84Template>(r, d);
        case 85:
            return Standard<BeatType85Template>(r, d);
        case 87:
            return Standard<BeatType87Template>(r, d);
        case 88:
            return Standard<BeatType88Template>(r, d);
        case 89:
            return Standard<BeatType89Template>(r, d);
        case 90:
            return Standard<BeatType90Template>(r, d);
        case 91:
            return Standard<BeatType91Template>(r, d);
        case 92:
            return Standard<BeatType92Template>(r, d);
        case 93:
            return Standard<BeatType93Template>(r, d);
        case 94:
            return Standard<BeatType94Template>(r, d);
        case 95:
            // Takes scenes and params but not the approach velocity, so none of the helpers fits
            // and the arguments are built directly.
            return new BeatType95Template(SceneArgs(r, d));
        case 96:
            return Standard<BeatType96Template>(r, d);
        default:
            // No return follows the switch, so this path relies on FatalError not coming back.
            FatalError("BeatLibrary: unsupported beat type %d", static_cast<int>(type));
    }
}

}  // namespace BeatLibrary
