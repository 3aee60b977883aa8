/*
 * Exercises TextField through the shared IMEDispatcher, which hands typed text and backspaces to
 * whichever delegate currently holds the keyboard. placeField puts a field at (400, 240) that logs
 * its events. addField also taps it to attach the keyboard, lets one frame deliver the attach
 * event, and clears the log. The field's events arrive only at the next frame, so tests run
 * frame() before checking `events` and compare the field's string with what its renderer shows.
 */
#include "kite/ui/TextField.h"

#include "kite/scene/IMEDispatcher.h"
#include "kite/ui/UIKTTextField.h"
#include "tests/ui/UITestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kite {
namespace {

using namespace test;
using ui::TextField;
using ui::UIKTTextField;
using Event = TextField::EventType;

class TextFieldTest : public UITest {
protected:
    // A field centred at (400, 240), reporting its events.
    TextField* placeField()
    {
        TextField* field = TextField::create();
        field->setPosition(Vec2(400, 240));
        field->setTextFieldEventCallback([this](Ref*, Event event) { events.push_back(event); });
        scene->addChild(field);
        frame();
        return field;
    }
    // The same field holding the keyboard, its attach event already delivered.
    TextField* addField()
    {
        TextField* field = placeField();
        // Tapping the field attaches the keyboard to its renderer, but the attach event only
        // arrives with the next frame.
        tap(400, 240);
        frame();
        events.clear();
        return field;
    }
    static void type(const std::string& text)
    {
        // The text goes to the delegate holding the keyboard, which is the renderer once addField
        // has run.
        IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), text.size());
    }
    static void backspace() { IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward(); }
    // What the renderer shows (the mask in password mode, the placeholder while empty).
    static std::string shown(TextField* field) { return field->getTextFieldRenderer()->Label::getString(); }

    std::vector<Event> events;
};

TEST_F(TextFieldTest, ANewFieldShowsItsPlaceholderInThePlaceholderColour)
{
    TextField* field = TextField::create();
    UIKTTextField* renderer = field->getTextFieldRenderer();
    EXPECT_EQ(field->getString(), "");
    EXPECT_EQ(shown(field), "input words here");
    // While empty, the renderer shows the placeholder in the placeholder colour.
    EXPECT_EQ(renderer->getTextColor(), renderer->getColorSpaceHolder());
    EXPECT_EQ(field->getContentSize(), renderer->getContentSize()) << "the size follows the text";
    EXPECT_GT(field->getContentSize().width, 0.0f);
}

TEST_F(TextFieldTest, TouchesAttachAndDetachTheKeyboardReportedAFrameLater)
{
    TextField* field = placeField();
    tap(400, 240);
    // The keyboard moves to the renderer at the tap itself. Only the event waits for the frame.
    EXPECT_EQ(IMEDispatcher::sharedDispatcher()->getDelegateWithIME(), field->getTextFieldRenderer());
    EXPECT_TRUE(events.empty()) << "not before the next frame";
    frame();
    EXPECT_EQ(events, (std::vector<Event> { Event::ATTACH_WITH_IME }));

    events.clear();
    // A tap outside the field detaches the keyboard.
    tap(50, 50);
    EXPECT_EQ(IMEDispatcher::sharedDispatcher()->getDelegateWithIME(), nullptr);
    frame();
    EXPECT_EQ(events, (std::vector<Event> { Event::DETACH_WITH_IME }));
}

TEST_F(TextFieldTest, TypingIsCutAtTheMaximumLength)
{
    TextField* field = addField();
    field->setMaxLengthEnabled(true);
    field->setMaxLength(5);
    type("abc");
    frame();
    EXPECT_EQ(events, (std::vector<Event> { Event::INSERT_TEXT }));
    // With a limit of 5 and "abc" already typed, "de" fits and "fg" is dropped. The partial
    // insertion still counts as one INSERT_TEXT.
    type("defg");
    EXPECT_EQ(field->getString(), "abcde") << "only the first two fit";
    events.clear();
    frame();
    EXPECT_EQ(events, (std::vector<Event> { Event::INSERT_TEXT }));

    events.clear();
    // At full length the "h" is refused entirely, so no event is reported.
    type("h");
    frame();
    EXPECT_EQ(field->getString(), "abcde");
    EXPECT_TRUE(events.empty()) << "nothing inserted, nothing reported";

    field->setMaxLength(3);
    // Lowering the limit cuts text that is already stored.
    EXPECT_EQ(field->getString(), "abc");
}

TEST_F(TextFieldTest, MultiByteCharactersCountOnceAndGetOneMaskEach)
{
    TextField* field = addField();
    field->setMaxLengthEnabled(true);
    field->setMaxLength(3);
    field->setPasswordEnabled(true);
    type("\xC3\xA9\xE2\x82\xAC");  // two characters in five bytes
    EXPECT_EQ(shown(field), "**");
    // The length counts characters, not bytes, so "x" becomes the third character and "y" is
    // dropped. One mask is shown per character.
    type("xy");
    EXPECT_EQ(field->getString(),
        "\xC3\xA9\xE2\x82\xAC"
        "x");
    EXPECT_EQ(shown(field), "***");
}

TEST_F(TextFieldTest, PasswordModeMasksWhatIsTyped)
{
    TextField* field = addField();
    field->setPasswordEnabled(true);
    type("ab");
    EXPECT_EQ(field->getString(), "ab");
    EXPECT_EQ(shown(field), "**");
    // Deleting one character removes one mask.
    backspace();
    EXPECT_EQ(shown(field), "*");
    frame();
    EXPECT_EQ(events, (std::vector<Event> { Event::INSERT_TEXT, Event::DELETE_BACKWARD }));

    // Refused masks: two characters, a space, a byte beyond ASCII.
    for (const char* refused : { "##", " ", "\xC3", "" }) {
        field->setPasswordStyleText(refused);
        // The renderer keeps its "*" mask whenever the given text is not a single printable ASCII
        // character other than a space.
        EXPECT_EQ(field->getTextFieldRenderer()->getPasswordStyleText(), "*") << refused;
        EXPECT_EQ(field->getPasswordStyleText(), refused) << "the widget keeps what it was given";
    }
    field->setPasswordStyleText("#");
    // Only one character is left after the backspace, so one "#" is shown.
    EXPECT_EQ(shown(field), "#");
}

TEST_F(TextFieldTest, SettingTextInPasswordModeReportsAnInsertion)
{
    TextField* field = addField();
    // Setting text reports nothing outside password mode.
    field->setText("plain");
    frame();
    EXPECT_TRUE(events.empty()) << "outside password mode";
    EXPECT_EQ(shown(field), "plain");

    field->setPasswordEnabled(true);
    // In password mode, setText reports an INSERT_TEXT at the next frame and shows one mask per
    // character.
    field->setText("secret");
    EXPECT_EQ(field->getString(), "secret");
    EXPECT_EQ(shown(field), "******");
    frame();
    EXPECT_EQ(events, (std::vector<Event> { Event::INSERT_TEXT }));
}

TEST_F(TextFieldTest, ReturnDetachesAndBackspaceOnNothingIsNoDeletion)
{
    TextField* field = addField();
    // A backspace on an empty field deletes nothing and reports nothing.
    backspace();
    frame();
    EXPECT_TRUE(events.empty()) << "nothing to delete";

    // A newline is not inserted. It detaches the keyboard instead, and the detach is reported
    // after the next frame.
    type("\n");
    EXPECT_EQ(IMEDispatcher::sharedDispatcher()->getDelegateWithIME(), nullptr);
    frame();
    EXPECT_EQ(events, (std::vector<Event> { Event::DETACH_WITH_IME })) << "no insertion";
    EXPECT_EQ(field->getString(), "");
}

TEST_F(TextFieldTest, ACustomTouchAreaAndAClone)
{
    TextField* field = addField();
    field->setTouchSize(Size(400, 100));
    field->setTouchAreaEnabled(true);
    // 400 x 100 around the field's node origin, as the anchor (0.5, 0.5) places it.
    const Vec2 origin = field->convertToWorldSpace(Vec2::ZERO);
    // The touch area reaches 200 points either side of the origin and 50 above and below it.
    // Points just inside hit and points just outside miss.
    EXPECT_TRUE(field->hitTest(origin + Vec2(-199, 49)));
    EXPECT_TRUE(field->hitTest(origin + Vec2(199, -49)));
    EXPECT_FALSE(field->hitTest(origin + Vec2(201, 0)));
    EXPECT_FALSE(field->hitTest(origin + Vec2(0, 51)));

    field->setMaxLengthEnabled(true);
    field->setMaxLength(4);
    // With the limit of 4, "abcdef" is stored as "abcd".
    field->setText("abcdef");
    field->setPlaceHolder("name");
    // The clone copies the stored text, the placeholder and the length limit.
    auto* copy = dynamic_cast<TextField*>(field->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getString(), "abcd");
    EXPECT_EQ(copy->getPlaceHolder(), "name");
    EXPECT_EQ(copy->getMaxLength(), 4);
    EXPECT_TRUE(copy->isMaxLengthEnabled());
}

}  // namespace
}  // namespace kite
