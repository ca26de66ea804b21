/*
 * Translates multisample levels to sample counts and checks or lowers a requested level against
 * the detected capabilities.
 */
#include "engine/render/gl/GLMultisample.h"

#include "engine/render/gl/GLCapabilities.h"

bool IsValidMultisampleLevel(int level) { return level >= 1 && level <= 3; }

int GetMultisampleSamples(int level) {
    switch (level) {
        case 1:
            return 2;
        case 2:
            return 4;
        case 3:
            return 8;
        default:
            return 0;
    }
}

bool IsMultisampleLevelSupported(const GLCapabilities& caps, int level) {
    if (level == 0) return true;
    if (!IsValidMultisampleLevel(level)) return false;
    return (caps.flags & kGLCapMultisample) != 0 && caps.maxSamples >= GetMultisampleSamples(level);
}

int ClampMultisampleLevel(const GLCapabilities& caps, int level) {
    if (IsMultisampleLevelSupported(caps, level)) return level;
    if (!IsValidMultisampleLevel(level) || (caps.flags & kGLCapMultisample) == 0) return 0;
    // A valid level arrives here only when it needs more samples than maxSamples, so the result is
    // lower than the request: level 3 needs 8, and with a maximum of 4 it becomes level 2.
    switch (caps.maxSamples) {
        case 8:
            return 3;
        case 4:
            return 2;
        case 2:
            return 1;
        default:
            return 0;
    }
}
