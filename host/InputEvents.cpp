#include "host/InputEvents.h"

#include <SDL.h>
#include <algorithm>
#include <set>
#include <vector>

namespace host {
namespace {

std::vector<InputHandler*>& handlers()
{
    static std::vector<InputHandler*> list;
    return list;
}

// Windows that are minimised: only they can be restored (SDL also says "restored" after a
// maximised window goes back to its size).
std::set<uint32_t>& minimisedWindows()
{
    static std::set<uint32_t> windows;
    return windows;
}

template <typename Notice> void notify(Notice notice)
{
    // A copy, since handlers may come and go; one removed during this pass is not called any more.
    const std::vector<InputHandler*> pass = handlers();
    for (InputHandler* handler : pass) {
        const auto& current = handlers();
        if (std::find(current.begin(), current.end(), handler) != current.end())
            notice(*handler);
    }
}

struct PendingMove {
    uint32_t windowId;
    TouchPoint point;
};

// Moves held back during one pump: the device reports a moving touch at most once a frame, and the
// game counts every move it is told of, so a fast mouse must not be told of more.
std::vector<PendingMove>& pendingMoves()
{
    static std::vector<PendingMove> moves;
    return moves;
}

void deliverTouch(uint32_t windowId, TouchPhase phase, const TouchPoint& point)
{
    notify([&](InputHandler& handler) { handler.touch(windowId, phase, point); });
}

// Delivers the held moves, in the order their touches first moved; with an id, only that touch's.
void flushMoves(const int64_t* touchId = nullptr)
{
    std::vector<PendingMove>& moves = pendingMoves();
    std::vector<PendingMove> due;
    for (auto move = moves.begin(); move != moves.end();) {
        if (touchId && move->point.id != *touchId) {
            ++move;
            continue;
        }
        due.push_back(*move);
        move = moves.erase(move);
    }
    for (const PendingMove& move : due)
        deliverTouch(move.windowId, TouchPhase::MOVED, move.point);
}

void notifyTouch(uint32_t windowId, TouchPhase phase, const TouchPoint& point)
{
    if (phase == TouchPhase::MOVED) {
        std::vector<PendingMove>& moves = pendingMoves();
        const auto held = std::find_if(
            moves.begin(), moves.end(), [&](const PendingMove& move) { return move.point.id == point.id; });
        if (held != moves.end())
            *held = PendingMove { windowId, point };
        else
            moves.push_back(PendingMove { windowId, point });
        return;
    }
    flushMoves(&point.id);
    deliverTouch(windowId, phase, point);
}

void handleMouseButton(const SDL_MouseButtonEvent& button)
{
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT)
        return;
    const TouchPhase phase = button.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::BEGAN : TouchPhase::ENDED;
    notifyTouch(button.windowID, phase,
        TouchPoint { kMouseTouchId, static_cast<float>(button.x), static_cast<float>(button.y) });
}

void handleMouseMotion(const SDL_MouseMotionEvent& motion)
{
    if (motion.which == SDL_TOUCH_MOUSEID || (motion.state & SDL_BUTTON_LMASK) == 0)
        return;
    notifyTouch(motion.windowID, TouchPhase::MOVED,
        TouchPoint { kMouseTouchId, static_cast<float>(motion.x), static_cast<float>(motion.y) });
}

void handleFinger(const SDL_TouchFingerEvent& finger)
{
    // Finger positions come normalised to the window; touches are in window points.
    int width = 0, height = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(finger.windowID))
        SDL_GetWindowSize(window, &width, &height);
    else
        return;
    TouchPhase phase = TouchPhase::MOVED;
    if (finger.type == SDL_FINGERDOWN)
        phase = TouchPhase::BEGAN;
    else if (finger.type == SDL_FINGERUP)
        phase = TouchPhase::ENDED;
    notifyTouch(finger.windowID, phase, TouchPoint { finger.fingerId, finger.x * width, finger.y * height });
}

void handleWindow(const SDL_WindowEvent& window)
{
    const uint32_t id = window.windowID;
    switch (window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        notify([id](InputHandler& handler) { handler.windowSizeChanged(id); });
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        if (minimisedWindows().insert(id).second)
            notify([id](InputHandler& handler) { handler.windowMinimised(id); });
        break;
    case SDL_WINDOWEVENT_RESTORED:
        if (minimisedWindows().erase(id) > 0)
            notify([id](InputHandler& handler) { handler.windowRestored(id); });
        break;
    default:
        break;
    }
}

void handleKey(const SDL_KeyboardEvent& key)
{
    const SDL_Keycode code = key.keysym.sym;
    if (code == SDLK_BACKSPACE)
        notify([&](InputHandler& handler) { handler.editKey(key.windowID, EditKey::BACKSPACE); });
    else if (code == SDLK_RETURN || code == SDLK_KP_ENTER)
        notify([&](InputHandler& handler) { handler.editKey(key.windowID, EditKey::RETURN); });
}

void handleEvent(const SDL_Event& event)
{
    const bool touchEvent = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP
        || event.type == SDL_MOUSEMOTION || event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION
        || event.type == SDL_FINGERUP;
    // Other notices (a minimised window cancels its touches) come after the moves before them.
    if (!touchEvent)
        flushMoves();
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        handleMouseButton(event.button);
        break;
    case SDL_MOUSEMOTION:
        handleMouseMotion(event.motion);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        handleFinger(event.tfinger);
        break;
    case SDL_WINDOWEVENT:
        handleWindow(event.window);
        break;
    case SDL_TEXTINPUT:
        notify([&](InputHandler& handler) { handler.textInput(event.text.windowID, event.text.text); });
        break;
    case SDL_KEYDOWN:
        handleKey(event.key);
        break;
    case SDL_QUIT:
        notify([](InputHandler& handler) { handler.quitRequested(); });
        break;
    default:
        break;
    }
}

}  // namespace

void InputEvents::addHandler(InputHandler* handler)
{
    auto& list = handlers();
    if (handler && std::find(list.begin(), list.end(), handler) == list.end())
        list.push_back(handler);
}

void InputEvents::removeHandler(InputHandler* handler)
{
    auto& list = handlers();
    list.erase(std::remove(list.begin(), list.end(), handler), list.end());
}

void InputEvents::pump()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handleEvent(event);
    flushMoves();
}

}  // namespace host
