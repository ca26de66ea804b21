/*
 * Assembles a small effects library and writes it to one file. The parts form a chain of indices:
 * a named effect lists emitters, an emitter names its particle system, and a particle system can
 * name a material. Each index counts the order in which the parts are added here, so insert new
 * ones at the end or renumber their users. The boss effects start from this same library and
 * depend on its emitter order.
 */
#include "tools/mkdata/DemoEffects.h"

#include <filesystem>
#include <system_error>

#include "engine/effects/EffectsFormat.h"
#include "tools/mkdata/DemoMenuParts.h"

EffectsFileDef DemoEffects() {
    EffectsFileDef def;

    // Sparks add light and write no depth.
    MaterialRecordDef additive;
    additive.shaderName = "texture.qzshader";
    additive.blendMode = 2;
    additive.cullMode = 0;
    additive.depthWrite = 1;
    additive.flags = 0;
    additive.textures.push_back({"color", "Textures/null.qztex", 0, 0});
    def.materials.push_back(additive);

    ParticleSystemDef sparks;
    sparks.name = "sparks";
    sparks.capacity = 64;
    // Index of the additive material added just above.
    sparks.material = 0;
    sparks.lifetime = 0.8f;
    sparks.lifetimeVariance = 0.25f;
    sparks.startSize[0] = sparks.startSize[1] = 0.2f;
    sparks.endSize[0] = sparks.endSize[1] = 0.05f;
    sparks.sizeVariance[0] = 0.3f;
    sparks.drag = 1.5f;
    // Pulls the sparks down, while the smoke below gets a positive value and drifts up.
    sparks.acceleration[1] = -4.0f;
    // Each pair is a start and an end colour. The end alpha is 0, so a spark fades out instead of
    // vanishing at the end of its life.
    sparks.colors = {{Rgba(255, 240, 120, 255), Rgba(255, 60, 0, 0)},
                     {Rgba(255, 255, 255, 255), Rgba(80, 120, 255, 0)}};
    def.particleSystems.push_back(sparks);

    // Particle system 1. It names no material, unlike the sparks, and so is drawn flat.
    ParticleSystemDef smoke;
    smoke.name = "smoke";
    smoke.capacity = 32;
    smoke.lifetime = 2.0f;
    smoke.lifetimeVariance = 0.2f;
    smoke.startSize[0] = smoke.startSize[1] = 0.5f;
    // Three times the start size: the puff spreads as it thins out.
    smoke.endSize[0] = smoke.endSize[1] = 1.5f;
    smoke.alpha = 0.6f;
    smoke.jitter[0] = smoke.jitter[2] = 0.3f;
    smoke.drag = 0.5f;
    smoke.acceleration[1] = 0.8f;
    smoke.colors = {{Rgba(200, 200, 200, 160), Rgba(120, 120, 120, 0)}};
    def.particleSystems.push_back(smoke);

    EmitterDef ring;
    ring.shape = kEmitterRing;
    ring.particleSystem = 0;
    ring.count = 12;
    // The start burst makes the ring appear at once instead of building up over its duration.
    ring.flags = kEmitterStartBurst | kEmitterRandomRotation;
    ring.extents[0] = 0.5f;
    ring.innerFraction = 0.8f;
    ring.duration = 0.1f;
    ring.radialSpeed = 3.0f;
    ring.spin = 4.0f;
    ring.cullRadius = 3.0f;
    def.emitters.push_back(ring);

    EmitterDef spray;
    spray.shape = kEmitterBox;
    spray.particleSystem = 0;
    spray.count = 2;
    spray.extents[0] = spray.extents[1] = spray.extents[2] = 0.2f;
    spray.rate = 20.0f;
    spray.duration = 0.5f;
    // Thrown upwards against the sparks' pull of -4: drag and random speed aside, a spark from
    // here peaks after 2 / 4 = 0.5 seconds, half a unit up.
    spray.baseVelocity[1] = 2.0f;
    spray.randomSpeed = 1.0f;
    spray.cullRadius = 3.0f;
    def.emitters.push_back(spray);

    EmitterDef puff;
    puff.shape = kEmitterSphere;
    puff.particleSystem = 1;
    puff.count = 1;
    // The loop flag keeps the smoke going past its one-second duration; the ring and the spray
    // lack it and end by themselves.
    puff.flags = kEmitterStartBurst | kEmitterRandomPhase | kEmitterLoop;
    puff.extents[0] = 0.3f;
    // At six a second and about two seconds of life, one emitter keeps some twelve puffs alive,
    // well within the capacity of 32.
    puff.rate = 6.0f;
    puff.duration = 1.0f;
    puff.radialSpeed = 0.2f;
    puff.cullRadius = 4.0f;
    def.emitters.push_back(puff);

    // "Burst" starts the ring and the spray together, and the spray's longer duration makes it
    // outlast the ring.
    def.effects = {{"Burst", {0, 1}}, {"Smoke", {2}}};

    def.hasAnimation = true;
    AnimCurveDef fade;
    fade.endFrame = 30;
    fade.keys = {{0, 1.0f}, {30, 0.0f}};
    def.animation.curves = {fade};
    AnimClipDef glow;
    glow.name = "glow";
    glow.type = 1;
    glow.length = 30;
    // Refers to the fade, the only curve; its last key and the clip's length are both 30 and
    // should change together.
    glow.curve = 0;
    def.animation.clips = {glow};
    return def;
}

bool WriteDemoEffects(const std::string& outDir, std::string* error) {
    std::string dir = outDir + "/Effects";
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (created) {
        *error = "cannot create " + dir;
        return false;
    }
    return WriteEffectsFile(dir + "/demo.qzefx", DemoEffects(), error);
}
