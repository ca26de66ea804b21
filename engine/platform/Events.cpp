/*
 * Takes SDL's window events off its queue, turns focus and quit into app events, and routes app
 * and input events to one registered listener of each kind. The two listener pointers are the
 * shared state: set at start-up or through the setters, read at each dispatch, and cleared at
 * shutdown. App events start in the pump below; input events come in from other code, such as the
 * gamepad code, through DispatchInputEvent. Dispatch is a direct call, so a handler has run to its
 * end before the pump looks at its next event.
 */
#include "engine/platform/Events.h"

#include <SDL.h>

#include "engine/platform/Platform.h"
#include "engine/platform/Screensaver.h"

namespace {
AppEventListener* g_appListener = nullptr;
InputListener* g_inputListener = nullptr;
// Bounds the array on the stack and the work of one pump. With 40 matching events waiting, one
// call takes 32 and the other 8 stay queued for the next.
constexpr int kMaxWindowEventsPerPump = 32;
}  // namespace

// Clears the input listener, so SetInputListener has to come after this call; a listener set
// earlier is lost.
void InitEvents(const PlatformConfig& config) {
    g_appListener = config.appListener;
    g_inputListener = nullptr;
    StartScreensaverThread();
}

void ShutdownEvents() {
    StopScreensaverThread();
    g_appListener = nullptr;
    g_inputListener = nullptr;
}

void PumpEvents() { PumpWindowEvents(); }

void PumpWindowEvents() {
    // SDL_PeepEvents only looks at what is already queued, so the queue has to be filled from the
    // window system first.
    SDL_PumpEvents();
    SDL_Event events[kMaxWindowEventsPerPump];
    // Only these kinds: keys, mouse and joysticks stay queued for the input pump.
    int count =
        SDL_PeepEvents(events, kMaxWindowEventsPerPump, SDL_GETEVENT,
                       SDL_EVENTMASK(SDL_ACTIVEEVENT) | SDL_EVENTMASK(SDL_QUIT) | SDL_EVENTMASK(SDL_VIDEORESIZE));
    // A failed peep returns -1, which runs the loop zero times. Resize events match neither
    // branch: they are taken off the queue and dropped.
    for (int i = 0; i < count; ++i) {
        const SDL_Event& event = events[i];
        // The state is a bit mask compared as a whole: input focus alone (2) passes, while input
        // focus together with SDL_APPACTIVE (2 | 4 = 6) does not.
        if (event.type == SDL_ACTIVEEVENT) {
            // Several focus kinds in one event, or another kind alone, are dropped.
            if (event.active.state == SDL_APPINPUTFOCUS)
                DispatchAppEvent(AppEvent{event.active.gain ? kAppEventFocusGained : kAppEventFocusLost});
        } else if (event.type == SDL_QUIT) {
            DispatchAppEvent(AppEvent{kAppEventQuitRequested});
        }
    }
}

void SetInputListener(InputListener* listener) { g_inputListener = listener; }
InputListener* GetInputListener() { return g_inputListener; }
void SetAppEventListener(AppEventListener* listener) { g_appListener = listener; }

void DispatchAppEvent(const AppEvent& event) {
    AppEventListener* listener = g_appListener;
    if (listener == nullptr) return;
    // The numbers are the AppEventType values, continued past the enum up to 12. Only 10 to 12
    // hand the event on; for the others the call itself is the whole message.
    switch (event.type) {
        case 1:
            listener->OnQuitRequest();
            break;
        case 2:
            listener->OnFocusGained();
            break;
        case 3:
            listener->OnFocusLost();
            break;
        case 4:
            listener->OnGoingToSleep();
            break;
        case 5:
            listener->OnWakingUp();
            break;
        case 6:
            listener->OnAppEvent6();
            break;
        case 7:
            listener->OnAppEvent7();
            break;
        case 8:
            listener->OnAppEvent8();
            break;
        case 9:
            listener->OnAppEvent9();
            break;
        case 10:
            listener->OnAppEvent10(event);
            break;
        case 11:
            listener->OnAppEvent11(event);
            break;
        case 12:
            listener->OnAppEvent12(event);
            break;
        default:
            break;
    }
}

void DispatchInputEvent(const InputEvent& event) {
    InputListener* listener = g_inputListener;
    if (listener == nullptr) return;
    // The case numbers have to stay in step with InputEventType; 3, 6 and 13 to 16 have no name
    // there. The handler gets the caller's own event by reference, so it must copy what it wants
    // to keep.
    switch (event.type) {
        case 1:
            listener->OnMouseButtonDown(event);
            break;
        case 2:
            listener->OnMouseButtonUp(event);
            break;
        case 3:
            listener->OnInputEvent3(event);
            break;
        case 4:
            listener->OnMouseDrag(event);
            break;
        case 5:
            listener->OnMouseMove(event);
            break;
        case 6:
            listener->OnInputEvent6(event);
            break;
        case 7:
            listener->OnKeyDown(event);
            break;
        case 8:
            listener->OnKeyUp(event);
            break;
        case 9:
            listener->OnGamepadConnected(event);
            break;
        case 10:
            listener->OnGamepadDisconnected(event);
            break;
        case 11:
            listener->OnGamepadButtonDown(event);
            break;
        case 12:
            listener->OnGamepadButtonUp(event);
            break;
        case 13:
            listener->OnInputEvent13(event);
            break;
        case 14:
            listener->OnInputEvent14(event);
            break;
        case 15:
            listener->OnInputEvent15(event);
            break;
        case 16:
            listener->OnInputEvent16(event);
            break;
        default:
            break;
    }
}
