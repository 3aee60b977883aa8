#include "host/InputEvents.h"

#include "tests/support/GLTestFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace host {
namespace {

// Writes every notice it gets as a line of text.
class Recorder : public InputHandler {
public:
    void touch(uint32_t windowId, TouchPhase phase, const TouchPoint& point) override
    {
        const char* names[] = { "began", "moved", "ended" };
        const std::string id = point.id == kMouseTouchId ? "mouse" : std::to_string(point.id);
        notices.push_back(std::string(names[static_cast<int>(phase)]) + " " + id + " " + std::to_string(int(point.x))
            + "," + std::to_string(int(point.y)) + (windowId == expectedWindow ? "" : " elsewhere"));
    }
    void windowSizeChanged(uint32_t) override { notices.push_back("size"); }
    void windowMinimised(uint32_t) override { notices.push_back("minimised"); }
    void windowRestored(uint32_t) override { notices.push_back("restored"); }
    void quitRequested() override { notices.push_back("quit"); }

    uint32_t expectedWindow = 0;
    std::vector<std::string> notices;
};

class InputEventsTest : public kite::test::GLTestFixture {
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        window = SDL_GetWindowID(display()->window());
        recorder.expectedWindow = window;
        InputEvents::addHandler(&recorder);
        InputEvents::pump(); // whatever the window system said about opening the window
        recorder.notices.clear();
    }
    void TearDown() override { InputEvents::removeHandler(&recorder); }

    void pushMouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0)
    {
        SDL_Event event {};
        event.button.type = type;
        event.button.windowID = window;
        event.button.which = which;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    void pushMouseMotion(Uint32 buttons, int x, int y)
    {
        SDL_Event event {};
        event.motion.type = SDL_MOUSEMOTION;
        event.motion.windowID = window;
        event.motion.state = buttons;
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }
    void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y)
    {
        SDL_Event event {};
        event.tfinger.type = type;
        event.tfinger.windowID = window;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        SDL_PushEvent(&event);
    }
    void pushWindowEvent(Uint8 what)
    {
        SDL_Event event {};
        event.window.type = SDL_WINDOWEVENT;
        event.window.windowID = window;
        event.window.event = what;
        SDL_PushEvent(&event);
    }

    uint32_t window = 0;
    Recorder recorder;
};

TEST_F(InputEventsTest, TheLeftMouseButtonIsOneFingerAndOtherMouseInputIsNot)
{
    pushMouseMotion(0, 5, 5);
    pushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 6, 6);
    pushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
    pushMouseMotion(SDL_BUTTON_LMASK, 30, 40);
    pushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID);
    pushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 60);
    InputEvents::pump();
    EXPECT_EQ(
        recorder.notices, (std::vector<std::string> { "began mouse 10,20", "moved mouse 30,40", "ended mouse 50,60" }));
}

TEST_F(InputEventsTest, FingersArriveInWindowPointsWithTheirOwnIdentifiers)
{
    pushFinger(SDL_FINGERDOWN, 3, 0.5f, 0.25f);
    pushFinger(SDL_FINGERMOTION, 3, 1.0f, 1.0f);
    pushFinger(SDL_FINGERUP, 3, 0.0f, 0.5f);
    InputEvents::pump();
    EXPECT_EQ(recorder.notices, (std::vector<std::string> { "began 3 400,120", "moved 3 800,480", "ended 3 0,240" }));
}

TEST_F(InputEventsTest, OnlyAMinimisedWindowIsRestoredAndQuitReachesEveryHandler)
{
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED); // after a maximise: not back from the task bar
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    InputEvents::pump();
    EXPECT_EQ(recorder.notices, (std::vector<std::string> { "minimised", "restored", "size", "quit" }));
}

TEST_F(InputEventsTest, AHandlerRemovedDuringANoticeIsNotCalledAfterIt)
{
    // The first handler takes the second off the list when it hears of the quit.
    class Remover : public InputHandler {
    public:
        void quitRequested() override { InputEvents::removeHandler(victim); }
        InputHandler* victim = nullptr;
    } remover;
    Recorder second;
    InputEvents::removeHandler(&recorder);
    InputEvents::addHandler(&remover);
    InputEvents::addHandler(&second);
    InputEvents::addHandler(&second);
    remover.victim = &second;

    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    InputEvents::pump();
    InputEvents::removeHandler(&remover);
    EXPECT_EQ(second.notices, std::vector<std::string> { "size" }) << "added twice, called once; then removed";
}

} // namespace
} // namespace host
