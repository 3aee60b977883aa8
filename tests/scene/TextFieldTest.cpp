/*
 * Checks TextFieldTTF against the shared IMEDispatcher: text and backspaces sent through the
 * dispatcher reach only the field that holds the keyboard, and the placeholder shows in grey while
 * the text is empty. A TextFieldDelegate, here Owner, can refuse attaching, detaching, inserting
 * and deleting, and it records what it was offered. Each test attaches a field before typing. Each
 * clears the delegate before the stack-held Owner dies, and detaches at the end because the
 * dispatcher outlives the test.
 */
#include "kite/scene/TextFieldTTF.h"
#include "tests/scene/LabelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

namespace kite {
namespace {

// An owner that can refuse each change and notes what it was asked.
class Owner : public TextFieldDelegate {
public:
    // Each callback returns true to refuse, so an Owner with its defaults lets everything through.
    bool onTextFieldAttachWithIME(TextFieldTTF*) override { return refuseAttach; }
    bool onTextFieldDetachWithIME(TextFieldTTF*) override { return refuseDetach; }
    bool onTextFieldInsertText(TextFieldTTF*, const char* text, size_t length) override
    {
        // The text is recorded before the decision, so refused pieces still appear in inserted.
        inserted.emplace_back(text, length);
        // refuseNewline refuses only a piece that is exactly "\n". The field hands a return over
        // on its own, apart from the text before it.
        return refuseInsert || (refuseNewline && std::string(text, length) == "\n");
    }
    bool onTextFieldDeleteBackward(TextFieldTTF*, const char* text, size_t length) override
    {
        // The delegate is offered the bytes of the whole character about to go, which can be more
        // than one byte.
        deleted.emplace_back(text, length);
        return refuseDelete;
    }

    bool refuseAttach = false;
    bool refuseDetach = false;
    bool refuseInsert = false;
    bool refuseNewline = false;
    bool refuseDelete = false;
    std::vector<std::string> inserted;
    std::vector<std::string> deleted;
};

// Keyboard text as the platform view hands it over.
void type(const std::string& text)
{
    // Only the delegate holding the keyboard receives this. With no holder, the text is dropped.
    IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), text.size());
}

void backspace()
{
    IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
}

class TextFieldTest : public test::LabelTest {
protected:
    TextFieldTTF* field(const std::string& placeholder = "name")
    {
        TextFieldTTF* made = TextFieldTTF::textFieldWithPlaceHolder(placeholder, fontPath, 20);
        EXPECT_NE(made, nullptr);
        return made;
    }
    // Label::getString is called explicitly to get what the label shows, such as the placeholder
    // or the bullets, rather than TextFieldTTF's typed text.
    static std::string shown(TextFieldTTF* field) { return field->Label::getString(); }
};

TEST_F(TextFieldTest, ThePlaceholderShowsWhileTheFieldIsEmpty)
{
    TextFieldTTF* name = field();
    EXPECT_EQ(shown(name), "name");
    // Grey while the placeholder shows. Typing turns the colour white, and emptying the field
    // turns it grey again.
    EXPECT_EQ(name->getTextColor(), Color4B(127, 127, 127, 255));
    ASSERT_TRUE(name->attachWithIME());

    type("ab");
    EXPECT_EQ(name->getString(), "ab");
    EXPECT_EQ(shown(name), "ab");
    EXPECT_EQ(name->getCharCount(), 2);
    EXPECT_EQ(name->getTextColor(), Color4B(255, 255, 255, 255));
    backspace();
    backspace();
    EXPECT_EQ(shown(name), "name");
    EXPECT_EQ(name->getTextColor(), Color4B(127, 127, 127, 255));
    EXPECT_EQ(name->getCharCount(), 0);
    backspace();  // nothing left: nothing happens
    EXPECT_EQ(name->getString(), "");
    name->detachWithIME();
}

TEST_F(TextFieldTest, ReturnInsertsTheTextBeforeItAndClosesTheKeyboard)
{
    TextFieldTTF* name = field();
    Owner owner;
    name->setDelegate(&owner);
    ASSERT_TRUE(name->attachWithIME());
    // The field takes "x", then the return closes the keyboard. "y" then finds no holder and is
    // dropped.
    type("x\ny");
    EXPECT_EQ(name->getString(), "x");
    EXPECT_EQ(IMEDispatcher::sharedDispatcher()->getDelegateWithIME(), nullptr);
    EXPECT_EQ(owner.inserted, (std::vector<std::string> { "x", "\n" }));

    // The owner can keep the keyboard open.
    owner.refuseNewline = true;
    // The field must be attached again because the return above detached it.
    ASSERT_TRUE(name->attachWithIME());
    type("\n");
    EXPECT_EQ(IMEDispatcher::sharedDispatcher()->getDelegateWithIME(), name);
    EXPECT_EQ(name->getString(), "x");

    owner.refuseInsert = true;
    type("zz");
    EXPECT_EQ(name->getString(), "x");
    // The field must not keep pointing at owner, which is destroyed when the test returns.
    name->setDelegate(nullptr);
    name->detachWithIME();
}

TEST_F(TextFieldTest, BackspaceRemovesAWholeCharacterAndSecureEntryShowsBullets)
{
    TextFieldTTF* name = field();
    Owner owner;
    name->setDelegate(&owner);
    ASSERT_TRUE(name->attachWithIME());
    // The two bytes C3 A9 make one UTF-8 character, so the count is 2 for three bytes.
    type("a\xC3\xA9");
    EXPECT_EQ(name->getCharCount(), 2);

    name->setSecureTextEntry(true);
    // Bullets follow the byte count, 3, not the character count.
    EXPECT_EQ(shown(name), "\u2022\u2022\u2022") << "one bullet per byte";
    EXPECT_EQ(name->getString(), "a\xC3\xA9");

    owner.refuseDelete = true;
    backspace();
    EXPECT_EQ(name->getString(), "a\xC3\xA9");
    owner.refuseDelete = false;
    backspace();
    // One backspace removed both bytes of the last character, leaving "a".
    EXPECT_EQ(owner.deleted.back(), "\xC3\xA9") << "the delegate sees both bytes";
    EXPECT_EQ(name->getString(), "a");
    name->setDelegate(nullptr);
    name->detachWithIME();
}

TEST_F(TextFieldTest, TheKeyboardMovesOnlyWhenTheHolderLetsGo)
{
    TextFieldTTF* first = field("first");
    TextFieldTTF* second = field("second");
    Owner owner;
    first->setDelegate(&owner);
    ASSERT_TRUE(first->attachWithIME());
    owner.refuseDetach = true;
    // The holder's delegate refused to detach, so the second field cannot take the keyboard.
    EXPECT_FALSE(second->attachWithIME());
    EXPECT_EQ(IMEDispatcher::sharedDispatcher()->getDelegateWithIME(), first);
    owner.refuseDetach = false;
    EXPECT_TRUE(second->attachWithIME());
    EXPECT_EQ(IMEDispatcher::sharedDispatcher()->getDelegateWithIME(), second);
    type("b");
    EXPECT_EQ(second->getString(), "b");
    EXPECT_EQ(first->getString(), "");

    // Cleared before owner dies at the end of the test.
    first->setDelegate(nullptr);

    // A field that goes while holding the keyboard gives it up silently; typing then goes nowhere.
    auto* leaving = new TextFieldTTF();
    leaving->initWithPlaceHolder("", fontPath, 20);
    ASSERT_TRUE(leaving->attachWithIME());
    // This release destroys the field while it holds the keyboard. The dispatcher must drop it
    // without asking it to detach.
    leaving->release();
    EXPECT_EQ(IMEDispatcher::sharedDispatcher()->getDelegateWithIME(), nullptr);
    type("c");
    EXPECT_EQ(second->getString(), "b");
}

TEST_F(TextFieldTest, APlainDelegateNeverHoldsTheKeyboard)
{
    // Plain is never handed to the dispatcher in this test, yet it counts both notices. So
    // constructing an IMEDelegate is enough to receive them.
    struct Plain : IMEDelegate {
        int notices = 0;
        void keyboardWillShow(IMEKeyboardNotificationInfo&) override { ++notices; }
        void keyboardDidHide(IMEKeyboardNotificationInfo&) override { ++notices; }
    };
    Plain plain;
    // A bare IMEDelegate can neither take nor give up the keyboard.
    EXPECT_FALSE(plain.attachWithIME());
    EXPECT_FALSE(plain.detachWithIME());

    // Notices reach every delegate, even while one leaves during them.
    struct Leaving : IMEDelegate {
        std::unique_ptr<Plain>* other = nullptr;
        void keyboardWillShow(IMEKeyboardNotificationInfo&) override { other->reset(); }
    };
    auto gone = std::make_unique<Plain>();
    Leaving leaving;
    leaving.other = &gone;
    IMEKeyboardNotificationInfo info;
    // During this notice, leaving destroys gone. plain must still get its notice, so the
    // dispatcher has to survive a delegate vanishing mid-loop.
    IMEDispatcher::sharedDispatcher()->dispatchKeyboardWillShow(info);
    IMEDispatcher::sharedDispatcher()->dispatchKeyboardDidHide(info);
    EXPECT_EQ(plain.notices, 2);
    EXPECT_EQ(gone, nullptr);
}

}  // namespace
}  // namespace kite
