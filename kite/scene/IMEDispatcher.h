#pragma once

#include "kite/core/math/Geometry.h"

#include <cstddef>
#include <list>
#include <string>

namespace kite {

// The keyboard's frame before and after a show or hide, in design coordinates, and how long its
// animation lasts in seconds.
struct IMEKeyboardNotificationInfo {
    Rect begin;
    Rect end;
    float duration = 0.0f;
};

// Something that can take keyboard input: registered with the dispatcher for its whole life. The base
// answers no to both questions, so only a delegate that overrides them can hold the keyboard.
class IMEDelegate {
public:
    virtual ~IMEDelegate();

    // Ask the dispatcher to give this delegate the keyboard, or to take it back.
    virtual bool attachWithIME();
    virtual bool detachWithIME();

protected:
    friend class IMEDispatcher;

    IMEDelegate();

    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() { }
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() { }
    // UTF-8 bytes.
    virtual void insertText(const char* text, size_t length) { }
    virtual void deleteBackward() { }
    virtual const std::string& getContentText();

    virtual void keyboardWillShow(IMEKeyboardNotificationInfo& info) { }
    virtual void keyboardDidShow(IMEKeyboardNotificationInfo& info) { }
    virtual void keyboardWillHide(IMEKeyboardNotificationInfo& info) { }
    virtual void keyboardDidHide(IMEKeyboardNotificationInfo& info) { }
};

// Hands keyboard input to the one delegate that holds the keyboard, and keyboard notices to every
// registered delegate. The platform view feeds it. Main thread only.
class IMEDispatcher {
public:
    // Made on first use and never destroyed, so delegates that outlive static destruction can still
    // unregister.
    static IMEDispatcher* sharedDispatcher();

    IMEDispatcher(const IMEDispatcher&) = delete;
    IMEDispatcher& operator=(const IMEDispatcher&) = delete;

    // Null bytes, a zero length or nobody holding the keyboard: nothing.
    void dispatchInsertText(const char* text, size_t length);
    void dispatchDeleteBackward();
    // From the most recently registered delegate to the first.
    void dispatchKeyboardWillShow(IMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidShow(IMEKeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(IMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidHide(IMEKeyboardNotificationInfo& info);

    // The delegate holding the keyboard, or null.
    IMEDelegate* getDelegateWithIME() const { return _delegateWithIme; }

protected:
    friend class IMEDelegate;

    IMEDispatcher() = default;

    void addDelegate(IMEDelegate* delegate);
    // A holder that leaves gives the keyboard up without being told.
    void removeDelegate(IMEDelegate* delegate);
    bool attachDelegateWithIME(IMEDelegate* delegate);
    bool detachDelegateWithIME(IMEDelegate* delegate);

private:
    bool isRegistered(IMEDelegate* delegate) const;
    // Calls notice on a copy of the list, so delegates may come and go while it runs.
    void notifyAll(void (IMEDelegate::*notice)(IMEKeyboardNotificationInfo&), IMEKeyboardNotificationInfo& info);

    std::list<IMEDelegate*> _delegateList;
    IMEDelegate* _delegateWithIme = nullptr;
};

}  // namespace kite
