#pragma once

#include <cstdint>
#include <limits>

namespace host {

enum class TouchPhase {
    BEGAN,
    MOVED,
    ENDED,
};

// One touch as the window system reports it: an identifier that stays the same while the finger
// (or the left mouse button) is down, and the position in the window in points, origin top left.
struct TouchPoint {
    int64_t id = 0;
    float x = 0.0f;
    float y = 0.0f;
};

// Keys that edit the text being typed.
enum class EditKey {
    BACKSPACE,
    // Return or the keypad's Enter.
    RETURN,
};

// The identifier of the touch the left mouse button makes.
constexpr int64_t kMouseTouchId = std::numeric_limits<int64_t>::min();

// Receives what the window system says between refreshes. Every notice names the SDL window it is
// about; a receiver ignores windows that are not its own.
class InputHandler {
public:
    virtual ~InputHandler() = default;

    virtual void touch(uint32_t windowId, TouchPhase phase, const TouchPoint& point) { }
    virtual void windowSizeChanged(uint32_t windowId) { }
    // The window went to the task bar (the application goes to the background) and came back.
    virtual void windowMinimised(uint32_t windowId) { }
    virtual void windowRestored(uint32_t windowId) { }
    // Text typed while text input is on (SDL_StartTextInput), as UTF-8; text still being composed is
    // not reported.
    virtual void textInput(uint32_t windowId, const char* utf8) { }
    virtual void editKey(uint32_t windowId, EditKey key) { }
    // The user closed the last window or asked the program to quit.
    virtual void quitRequested() { }
};

// Drains SDL's event queue and hands mouse, finger, text, editing-key and window events to the
// registered handlers.
// The left mouse button acts as one finger; mouse events SDL makes up from real fingers are dropped,
// since the fingers themselves arrive too. Like the device, a pump reports each moving touch at most
// once: its last position, before anything else that touch does. Main thread only.
class InputEvents {
public:
    // Handlers are not owned; one added twice is called once.
    static void addHandler(InputHandler* handler);
    static void removeHandler(InputHandler* handler);

    // Handles every pending event. A handler may add or remove handlers while it is called.
    static void pump();
};

}  // namespace host
