/*
 * Makes a joystick inside SDL 2 and passes axis, button and hat values on to it, through entry
 * points looked up at run time. The table of entry points is filled on first use and shared by all
 * joysticks. The constructor starts the subsystem, attaches the device and opens it, and the
 * destructor undoes these steps in reverse. If a step fails, the object stays unattached and its
 * setters do nothing, so a test can ask IsAttached first.
 */
#include "tests/engine/platform/VirtualJoystick.h"

#include <dlfcn.h>

namespace {
// SDL 2's SDL_VirtualJoystickDesc, version 1.
struct VirtualJoystickDesc {
    // SDL reads this memory directly, so order, widths and padding must match its own struct.
    uint16_t version;
    uint16_t type;
    uint16_t naxes;
    uint16_t nbuttons;
    uint16_t nhats;
    uint16_t vendorId;
    uint16_t productId;
    uint16_t padding;
    uint32_t buttonMask;
    uint32_t axisMask;
    const char* name;
    void* userdata;
    // These stay null, which SDL takes as callbacks that are not provided.
    void* callbacks[6];
};
constexpr uint32_t kSdl2InitJoystick = 0x200;
constexpr uint16_t kSdl2JoystickTypeGameController = 1;

struct Sdl2 {
    int (*initSubSystem)(uint32_t) = nullptr;
    void (*quitSubSystem)(uint32_t) = nullptr;
    int (*attach)(const VirtualJoystickDesc*) = nullptr;
    int (*detach)(int) = nullptr;
    void* (*open)(int) = nullptr;
    void (*close)(void*) = nullptr;
    int (*setAxis)(void*, int, int16_t) = nullptr;
    int (*setButton)(void*, int, uint8_t) = nullptr;
    int (*setHat)(void*, int, uint8_t) = nullptr;

    bool Load() {
        // The library SDL 1.2 itself has loaded; dlopen hands back the same one.
        void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return false;
        initSubSystem = reinterpret_cast<decltype(initSubSystem)>(dlsym(library, "SDL_InitSubSystem"));
        quitSubSystem = reinterpret_cast<decltype(quitSubSystem)>(dlsym(library, "SDL_QuitSubSystem"));
        attach = reinterpret_cast<decltype(attach)>(dlsym(library, "SDL_JoystickAttachVirtualEx"));
        detach = reinterpret_cast<decltype(detach)>(dlsym(library, "SDL_JoystickDetachVirtual"));
        open = reinterpret_cast<decltype(open)>(dlsym(library, "SDL_JoystickOpen"));
        close = reinterpret_cast<decltype(close)>(dlsym(library, "SDL_JoystickClose"));
        setAxis = reinterpret_cast<decltype(setAxis)>(dlsym(library, "SDL_JoystickSetVirtualAxis"));
        setButton = reinterpret_cast<decltype(setButton)>(dlsym(library, "SDL_JoystickSetVirtualButton"));
        setHat = reinterpret_cast<decltype(setHat)>(dlsym(library, "SDL_JoystickSetVirtualHat"));
        // One missing symbol makes the whole table unusable, so callers need not check single
        // pointers.
        return initSubSystem && quitSubSystem && attach && detach && open && close && setAxis && setButton && setHat;
    }
};

// SDL 2's entry points, or null when the library is not there.
Sdl2* LoadedSdl2() {
    // The order matters: sdl2 must exist before Load fills it. A failed load is remembered as well
    // and not tried again.
    static Sdl2 sdl2;
    static bool loaded = sdl2.Load();
    return loaded ? &sdl2 : nullptr;
}
}  // namespace

VirtualJoystick::VirtualJoystick(const char* name, int axes, int buttons, int hats) {
    Sdl2* sdl2 = LoadedSdl2();
    // Returning here leaves m_started false, and the destructor then has nothing to undo.
    if (sdl2 == nullptr || sdl2->initSubSystem(kSdl2InitJoystick) != 0) return;
    // Set before attaching, so that the subsystem is shut down even when attach or open fails.
    m_started = true;
    VirtualJoystickDesc desc{};
    desc.version = 1;
    desc.type = kSdl2JoystickTypeGameController;
    desc.naxes = static_cast<uint16_t>(axes);
    desc.nbuttons = static_cast<uint16_t>(buttons);
    desc.nhats = static_cast<uint16_t>(hats);
    desc.name = name;
    m_deviceIndex = sdl2->attach(&desc);
    // A negative index means that attach failed; there is then nothing to open.
    if (m_deviceIndex >= 0) m_joystick = sdl2->open(m_deviceIndex);
}

VirtualJoystick::~VirtualJoystick() {
    if (!m_started) return;
    // No null check is needed, because m_started is set only after the library was loaded.
    Sdl2* sdl2 = LoadedSdl2();
    // The handle is closed before its device is detached, and the subsystem goes last.
    if (m_joystick != nullptr) sdl2->close(m_joystick);
    if (m_deviceIndex >= 0) sdl2->detach(m_deviceIndex);
    sdl2->quitSubSystem(kSdl2InitJoystick);
}

void VirtualJoystick::SetAxis(int axis, int16_t value) {
    // IsAttached implies a loaded library, so the pointer is not null here or in the other
    // setters.
    if (IsAttached()) LoadedSdl2()->setAxis(m_joystick, axis, value);
}

void VirtualJoystick::SetButton(int button, bool pressed) {
    if (IsAttached()) LoadedSdl2()->setButton(m_joystick, button, pressed ? 1 : 0);
}

void VirtualJoystick::SetHat(int hat, uint8_t value) {
    if (IsAttached()) LoadedSdl2()->setHat(m_joystick, hat, value);
}
