/*
 * Derives ten effects files from one recipe, varied by level and by a warm or cool palette.
 * DemoModeEffectsFiles fixes the order of the names, and WriteDemoModeEffects turns each position
 * back into the level and palette for DemoModeEffects, so the two must agree.
 */
#include "tools/mkdata/DemoModeEffects.h"

#include <filesystem>
#include <system_error>

#include "engine/effects/EffectsFormat.h"
#include "tools/mkdata/DemoMenuParts.h"

namespace {

// In level order: the name at index 0 belongs to level 1.
const char* const kModeNames[5] = {"Hyper", "Mega", "Super", "Ultra", "Extra"};
const char* const kRoleNames[9] = {"Trail", "Collect",     "ModeUp",       "ChallengeStart", "ChallengeComplete",
                                   "Bonk",  "BlockImpact", "RunDustCloud", "RailDustCloud"};

}  // namespace

std::vector<std::string> DemoModeEffectsFiles() {
    std::vector<std::string> files;
    for (int techno = 0; techno < 2; ++techno)
        for (const char* mode : kModeNames)
            files.push_back(std::string("Effects/Modes/") + mode + (techno != 0 ? "Techno" : "") + ".qzefx");
    return files;
}

EffectsFileDef DemoModeEffects(int level, bool techno) {
    EffectsFileDef def;
    // Levels outside 1 to 5 are clamped, so step is 0 to 4 and warm 80 to 240, which still fits a
    // colour byte. Level 3 gives step 2, warm 160, a count of 8 and a radial speed of 4.
    const uint32_t step = static_cast<uint32_t>(level < 1 ? 0 : (level > 5 ? 4 : level - 1));
    const uint32_t warm = 80 + 40 * step;
    ParticleSystemDef sparks;
    sparks.name = "sparks";
    sparks.capacity = 32;
    sparks.lifetime = 0.6f;
    sparks.startSize[0] = sparks.startSize[1] = 0.15f;
    sparks.endSize[0] = sparks.endSize[1] = 0.05f;
    sparks.drag = 1.0f;
    // Warm is the green part: it moves the sparks from red towards yellow, or from blue towards
    // cyan for techno. The second colour has alpha 0, so they fade out.
    sparks.colors = {techno ? ParticleColorDef{Rgba(60, warm, 255, 255), Rgba(0, 40, 255, 0)}
                            : ParticleColorDef{Rgba(255, warm, 60, 255), Rgba(255, 40, 0, 0)}};
    def.particleSystems.push_back(sparks);

    EmitterDef burst;
    burst.shape = kEmitterRing;
    burst.particleSystem = 0;
    burst.count = static_cast<int>(4 + 2 * step);
    burst.flags = kEmitterStartBurst;
    burst.extents[0] = 0.4f;
    burst.duration = 0.1f;
    burst.radialSpeed = 2.0f + static_cast<float>(step);
    burst.cullRadius = 3.0f;
    def.emitters.push_back(burst);

    // All nine roles point at emitter 0, the single burst above, and so look alike within a file.
    for (const char* role : kRoleNames) def.effects.push_back({role, {0}});
    return def;
}

bool WriteDemoModeEffects(const std::string& outDir, std::string* error) {
    std::string dir = outDir + "/Effects/Modes";
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (created) {
        *error = "cannot create " + dir;
        return false;
    }
    const std::vector<std::string> files = DemoModeEffectsFiles();
    // The first five names are the plain ones. Position 7, "SuperTechno", gives 7 % 5 + 1 = level
    // 3 with techno on.
    for (size_t i = 0; i < files.size(); ++i)
        if (!WriteEffectsFile(outDir + "/" + files[i], DemoModeEffects(static_cast<int>(i % 5) + 1, i >= 5), error))
            return false;
    return true;
}
