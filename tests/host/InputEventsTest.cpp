/*
 * Drives InputEvents::pump with SDL events pushed onto the queue of a real window from the GL
 * fixture, and records what each registered handler hears as lines of text. The plain mouse's left
 * button acts as a touch with its own identifier, and fingers are reported in window points under
 * their own ids. Within one pump, each touch's moves collapse into one report at its last
 * position, but that report is never moved past a window notice. Window events become minimise,
 * restore, size and quit notices. Handlers may be added twice, or removed while a notice is being
 * delivered.
 */
#include "host/InputEvents.h"

#include "tests/support/GLTestFixture.h"
#include "tests/support/SDLEvents.h"

#include <SDL.h>
#include <cstdio>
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
        // Indexed by the phase cast to int, so this table must keep the enum's order of began,
        // moved, ended.
        const char* names[] = { "began", "moved", "ended" };
        const std::string id = point.id == kMouseTouchId ? "mouse" : std::to_string(point.id);
        notices.push_back(std::string(names[static_cast<int>(phase)]) + " " + id + " " + std::to_string(int(point.x))
            + "," + std::to_string(int(point.y)) + (windowId == expectedWindow ? "" : " elsewhere"));
    }
    void windowSizeChanged(uint32_t) override { notices.push_back("size"); }
    void windowMinimised(uint32_t) override { notices.push_back("minimised"); }
    void windowRestored(uint32_t) override { notices.push_back("restored"); }
    void quitRequested() override { notices.push_back("quit"); }
    void textInput(uint32_t, const char* utf8) override { notices.push_back(std::string("text ") + utf8); }
    void editKey(uint32_t, EditKey key) override
    {
        notices.push_back(key == EditKey::BACKSPACE ? "backspace" : "return");
    }

    uint32_t expectedWindow = 0;
    std::vector<std::string> notices;
};

class InputEventsTest : public kite::test::GLTestFixture {
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        window = SDL_GetWindowID(display()->window());
        // Every event the pusher makes carries this window's id, and the recorder checks touch
        // notices against the same id.
        push.setWindow(window);
        recorder.expectedWindow = window;
        InputEvents::addHandler(&recorder);
        InputEvents::pump();  // whatever the window system said about opening the window
        // Notices from opening the window are thrown away, so each test's expected list starts
        // empty.
        recorder.notices.clear();
    }
    void TearDown() override { InputEvents::removeHandler(&recorder); }

    uint32_t window = 0;
    kite::test::SDLEventPusher push;
    Recorder recorder;
};

TEST_F(InputEventsTest, TheLeftMouseButtonIsOneFingerAndOtherMouseInputIsNot)
{
    // Only three notices come out. Motion with no button held, the right button, and a left press
    // marked SDL_TOUCH_MOUSEID, which SDL makes from a touch, are all ignored.
    push.mouseMotion(5, 5, 0);
    push.mouseButton(SDL_MOUSEBUTTONDOWN, 6, 6, SDL_BUTTON_RIGHT);
    push.mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT);
    push.mouseMotion(30, 40, SDL_BUTTON_LMASK);
    push.mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    push.mouseButton(SDL_MOUSEBUTTONUP, 50, 60, SDL_BUTTON_LEFT);
    InputEvents::pump();
    EXPECT_EQ(
        recorder.notices, (std::vector<std::string> { "began mouse 10,20", "moved mouse 30,40", "ended mouse 50,60" }));
}

TEST_F(InputEventsTest, APumpReportsEachMovingTouchOnceAtItsLastPosition)
{
    push.mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT);
    // Twenty mouse moves and the later move to 31,25 come out as one "moved mouse 31,25" after
    // finger 3's notices. The finger's own two moves also collapse to their last position,
    // reported before its end.
    for (int x = 11; x <= 30; ++x)
        push.mouseMotion(x, 20, SDL_BUTTON_LMASK);
    push.finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    push.finger(SDL_FINGERMOTION, 3, 0.25f, 0.5f);
    push.mouseMotion(31, 25, SDL_BUTTON_LMASK);
    push.finger(SDL_FINGERMOTION, 3, 0.5f, 0.25f);
    push.finger(SDL_FINGERUP, 3, 0.5f, 0.25f);
    InputEvents::pump();
    int width = 0, height = 0;
    SDL_GetWindowSize(display()->window(), &width, &height);
    // The finger's last position, 0.5 by 0.25, scaled by the window size. Its earlier 0.25 by 0.5
    // never shows because it was replaced before being reported.
    const std::string half = std::to_string(width / 2) + "," + std::to_string(height / 4);
    EXPECT_EQ(recorder.notices,
        (std::vector<std::string> { "began mouse 10,20",
            "began 3 " + std::to_string(width / 2) + "," + std::to_string(height / 2), "moved 3 " + half,
            "ended 3 " + half, "moved mouse 31,25" }));

    // Unlike the run above, these two moves are not merged, because the minimise between them
    // forces the first to be reported.
    push.mouseMotion(40, 40, SDL_BUTTON_LMASK);
    push.windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    push.mouseMotion(41, 41, SDL_BUTTON_LMASK);
    recorder.notices.clear();
    InputEvents::pump();
    EXPECT_EQ(recorder.notices, (std::vector<std::string> { "moved mouse 40,40", "minimised", "moved mouse 41,41" }))
        << "a move before another notice comes before it";
}

TEST_F(InputEventsTest, FingersArriveInWindowPointsWithTheirOwnIdentifiers)
{
    push.finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f);
    push.finger(SDL_FINGERMOTION, 3, 1.0f, 1.0f);
    push.finger(SDL_FINGERUP, 3, 0.0f, 0.5f);
    InputEvents::pump();
    // Finger coordinates run from 0 to 1 across the window, which is 800 by 480 here: 0.5 by 0.25
    // gives 400,120, and 1.0 by 1.0 gives the far corner 800,480.
    EXPECT_EQ(recorder.notices, (std::vector<std::string> { "began 3 400,120", "moved 3 800,480", "ended 3 0,240" }));
}

TEST_F(InputEventsTest, OnlyAMinimisedWindowIsRestoredAndQuitReachesEveryHandler)
{
    push.windowEvent(SDL_WINDOWEVENT_RESTORED);  // after a maximise: not back from the task bar
    push.windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // Of two minimises and two restores, one of each is reported. The restore before any minimise
    // is dropped, and so is the repeated minimise.
    push.windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    push.windowEvent(SDL_WINDOWEVENT_RESTORED);
    push.windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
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
        // Removes the other handler from inside the quit notice, while pump is still going through
        // the handler list.
        void quitRequested() override { InputEvents::removeHandler(victim); }
        InputHandler* victim = nullptr;
    } remover;
    Recorder second;
    // The fixture's recorder is taken off, so remover comes first and acts before second would
    // hear the quit.
    InputEvents::removeHandler(&recorder);
    InputEvents::addHandler(&remover);
    InputEvents::addHandler(&second);
    InputEvents::addHandler(&second);
    remover.victim = &second;

    push.windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    InputEvents::pump();
    // remover is a local the fixture's TearDown does not know of, so it must be removed here.
    InputEvents::removeHandler(&remover);
    EXPECT_EQ(second.notices, std::vector<std::string> { "size" }) << "added twice, called once; then removed";
}

TEST_F(InputEventsTest, TypedTextAndEditingKeysReachTheHandlers)
{
    SDL_Event text {};
    text.text.type = SDL_TEXTINPUT;
    text.text.windowID = window;
    // The text is UTF-8 written into SDL's fixed buffer with a closing nul, and it reaches the
    // handler unchanged.
    std::snprintf(text.text.text, sizeof(text.text.text), "%s", "h\xC3\xA9");
    SDL_PushEvent(&text);
    SDL_Event composing {};
    composing.edit.type = SDL_TEXTEDITING;
    composing.edit.windowID = window;
    // A composition event is pushed with no text and gives no notice; only committed text is
    // passed on.
    SDL_PushEvent(&composing);
    // Backspace gives "backspace", and both Return and keypad Enter give "return". A letter key
    // gives no edit-key notice.
    for (SDL_Keycode key : { SDLK_BACKSPACE, SDLK_RETURN, SDLK_KP_ENTER, SDLK_a }) {
        SDL_Event press {};
        press.key.type = SDL_KEYDOWN;
        press.key.windowID = window;
        press.key.keysym.sym = key;
        SDL_PushEvent(&press);
    }
    InputEvents::pump();
    EXPECT_EQ(recorder.notices, (std::vector<std::string> { "text h\xC3\xA9", "backspace", "return", "return" }));
}

}  // namespace
}  // namespace host
