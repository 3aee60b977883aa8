/*
 * Builds SDL events by hand and pushes them onto SDL's queue, all tagged with one window id. Each
 * method zero-fills an SDL_Event, sets its type and the given fields, and calls SDL_PushEvent.
 * Fields that are not set stay zero. setWindow changes the id used by every event pushed after it.
 */
#pragma once

#include <SDL.h>
#include <cstdint>

namespace kite::test {

// Puts made-up input on SDL's event queue for one window, as the window system would.
class SDLEventPusher {
public:
    explicit SDLEventPusher(uint32_t windowId = 0) : _window(windowId) { }
    void setWindow(uint32_t windowId) { _window = windowId; }

    // type is the mouse button event type to push. The button's pressed or released state field is
    // left at zero.
    void mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) const
    {
        SDL_Event event {};
        event.button.type = type;
        event.button.windowID = _window;
        event.button.which = which;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    // buttons is the mask of held buttons. The default reports a drag with the left button down.
    void mouseMotion(int x, int y, Uint32 buttons = SDL_BUTTON_LMASK) const
    {
        SDL_Event event {};
        event.motion.type = SDL_MOUSEMOTION;
        event.motion.windowID = _window;
        event.motion.state = buttons;
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }
    // SDL touch coordinates are floats normalised to the window, 0 to 1 on each axis, not pixels.
    void finger(Uint32 type, SDL_FingerID finger, float x, float y) const
    {
        SDL_Event event {};
        event.tfinger.type = type;
        event.tfinger.windowID = _window;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        SDL_PushEvent(&event);
    }
    // what is one of SDL's window event ids.
    void windowEvent(Uint8 what) const
    {
        SDL_Event event {};
        event.window.type = SDL_WINDOWEVENT;
        event.window.windowID = _window;
        event.window.event = what;
        SDL_PushEvent(&event);
    }

private:
    uint32_t _window;
};

}  // namespace kite::test
