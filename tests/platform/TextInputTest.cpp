/*
 * Tests typed text on the host end to end. The fixture makes an 800x480 view, wraps it, hands it
 * to the director and drains pending window events. TearDown ends the director and runs one main
 * loop pass. The helpers push SDL text, key-down and composition events addressed to the view's
 * window. Nothing reaches the field until host::InputEvents::pump handles the queue in push order.
 * The test checks that text before attaching is dropped, that attaching shows the keyboard with
 * its notices, that composition text is ignored and backspace removes a character, and that return
 * closes the keyboard.
 */
#include "host/InputEvents.h"
#include "kite/platform/ios/GLViewImpl.h"
#include "kite/platform/ios/KTEAGLView.h"
#include "kite/scene/Director.h"
#include "kite/scene/IMEDispatcher.h"
#include "kite/scene/TextFieldTTF.h"
#include "tests/support/GLTestFixture.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kite {
namespace {

// Keyboard text on the host: SDL's text and key events on the view's window reach the text field
// that holds the keyboard through the view and the input-method dispatcher.
class TextInputTest : public test::GLTestFixture {
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        view = KTEAGLView::viewWithFrame(Rect(0, 0, 800, 480), kEAGLColorFormatRGBA8, 0x88F0);
        ASSERT_NE(view, nullptr);
        GLViewImpl* glView = GLViewImpl::createWithEAGLView(view);
        ASSERT_NE(glView, nullptr);
        Director::getInstance()->setOpenGLView(glView);
        // Drains the events from creating the window, so each test starts with an empty queue.
        host::InputEvents::pump();
    }
    void TearDown() override
    {
        Director::getInstance()->end();
        // Runs one pass after end, as a program's last tick would.
        Director::getInstance()->mainLoop();
    }

    void pushText(const char* text)
    {
        SDL_Event event {};
        event.text.type = SDL_TEXTINPUT;
        event.text.windowID = view->windowId();
        // The event is zeroed and at most size-1 bytes are copied, so longer text is cut off but
        // stays terminated.
        std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
        SDL_PushEvent(&event);
    }
    void pushKey(SDL_Keycode key)
    {
        SDL_Event event {};
        event.key.type = SDL_KEYDOWN;
        event.key.windowID = view->windowId();
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }
    void pushComposition(const char* text)
    {
        SDL_Event event {};
        event.edit.type = SDL_TEXTEDITING;
        event.edit.windowID = view->windowId();
        std::strncpy(event.edit.text, text, sizeof(event.edit.text) - 1);
        SDL_PushEvent(&event);
    }

    KTEAGLView* view = nullptr;
};

// Notes the keyboard notices in order.
struct NoticeJournal : IMEDelegate {
    // Records the notices in the order they arrive.
    std::vector<std::string> notices;
    void keyboardWillShow(IMEKeyboardNotificationInfo&) override { notices.push_back("willShow"); }
    void keyboardDidShow(IMEKeyboardNotificationInfo&) override { notices.push_back("didShow"); }
    void keyboardWillHide(IMEKeyboardNotificationInfo&) override { notices.push_back("willHide"); }
    void keyboardDidHide(IMEKeyboardNotificationInfo&) override { notices.push_back("didHide"); }
};

TEST_F(TextInputTest, TypedTextReachesTheAttachedFieldEndToEnd)
{
    NoticeJournal journal;
    TextFieldTTF* field = TextFieldTTF::textFieldWithPlaceHolder("type here", "DejaVu Sans", 20);
    ASSERT_NE(field, nullptr);
    pushText("lost");  // nobody holds the keyboard: dropped
    host::InputEvents::pump();

    ASSERT_TRUE(field->attachWithIME());
    EXPECT_TRUE(view->isFirstResponder());
    EXPECT_TRUE(view->isKeyboardShown());
    EXPECT_TRUE(SDL_IsTextInputActive());
    EXPECT_EQ(journal.notices, (std::vector<std::string> { "willShow", "didShow" }));

    // In this batch the composition event is ignored, and the backspace removes the "y" just
    // before it. Only the first text and "!" remain.
    pushText("h\xC3\xA9");
    pushComposition("ignored");
    pushText("y");
    pushKey(SDLK_BACKSPACE);
    pushText("!");
    host::InputEvents::pump();
    EXPECT_EQ(field->getString(), "h\xC3\xA9!");

    // Return types a newline, which closes the keyboard.
    pushKey(SDLK_KP_ENTER);
    // The keyboard is now released, so the "late" text below reaches no field.
    host::InputEvents::pump();
    EXPECT_FALSE(view->isFirstResponder());
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_EQ(journal.notices, (std::vector<std::string> { "willShow", "didShow", "willHide", "didHide" }));
    pushText("late");
    host::InputEvents::pump();
    EXPECT_EQ(field->getString(), "h\xC3\xA9!");
}

}  // namespace
}  // namespace kite
