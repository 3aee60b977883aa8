/*
 * Registers every IMEDelegate with one process-wide dispatcher from construction to destruction,
 * and routes keyboard input to at most one holder. Attaching asks the current holder whether it
 * can detach and the newcomer whether it can attach. The holder pointer is changed before
 * didDetachWithIME and didAttachWithIME are called. Inserted text and delete-backward go only to
 * the holder. Keyboard show and hide notices go to every registered delegate through notifyAll.
 */
#include "kite/scene/IMEDispatcher.h"

#include <algorithm>
#include <vector>

namespace kite {

// ---- Delegate ----

IMEDelegate::IMEDelegate()
{
    IMEDispatcher::sharedDispatcher()->addDelegate(this);
}

IMEDelegate::~IMEDelegate()
{
    // Unregistering also clears the holder if this delegate was holding the keyboard.
    IMEDispatcher::sharedDispatcher()->removeDelegate(this);
}

bool IMEDelegate::attachWithIME()
{
    return IMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this);
}

bool IMEDelegate::detachWithIME()
{
    return IMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this);
}

const std::string& IMEDelegate::getContentText()
{
    // A function-local static keeps the returned reference valid after the call returns.
    static const std::string empty;
    return empty;
}

// ---- Dispatcher ----

IMEDispatcher* IMEDispatcher::sharedDispatcher()
{
    // Thread-safe first use; never deleted, so it outlives every delegate.
    static IMEDispatcher* const dispatcher = new IMEDispatcher();
    return dispatcher;
}

bool IMEDispatcher::isRegistered(IMEDelegate* delegate) const
{
    // This is a linear search through the list.
    return std::find(_delegateList.begin(), _delegateList.end(), delegate) != _delegateList.end();
}

void IMEDispatcher::addDelegate(IMEDelegate* delegate)
{
    // Null and repeated registrations are ignored, so each delegate appears at most once.
    // push_front puts the newest delegate first.
    if (!delegate || isRegistered(delegate))
        return;
    _delegateList.push_front(delegate);
}

void IMEDispatcher::removeDelegate(IMEDelegate* delegate)
{
    if (!delegate || !isRegistered(delegate))
        return;
    if (_delegateWithIme == delegate)
        _delegateWithIme = nullptr;
    _delegateList.remove(delegate);
}

bool IMEDispatcher::attachDelegateWithIME(IMEDelegate* delegate)
{
    if (!delegate || !isRegistered(delegate))
        return false;
    // A delegate that already holds the keyboard goes through this branch too: it is detached and
    // attached again if both answers are yes.
    if (_delegateWithIme) {
        if (!_delegateWithIme->canDetachWithIME() || !delegate->canAttachWithIME())
            return false;
        // The holder is cleared before the previous delegate is told it detached, so that delegate
        // sees no holder during its callback.
        IMEDelegate* previous = _delegateWithIme;
        _delegateWithIme = nullptr;
        previous->didDetachWithIME();
    } else if (!delegate->canAttachWithIME()) {
        return false;
    }
    _delegateWithIme = delegate;
    delegate->didAttachWithIME();
    return true;
}

bool IMEDispatcher::detachDelegateWithIME(IMEDelegate* delegate)
{
    // Only the current holder can detach, and only if it agrees to.
    if (!delegate || delegate != _delegateWithIme || !delegate->canDetachWithIME())
        return false;
    _delegateWithIme = nullptr;
    delegate->didDetachWithIME();
    return true;
}

void IMEDispatcher::dispatchInsertText(const char* text, size_t length)
{
    // A null text pointer, a zero length or no holder means nothing is inserted.
    if (!text || length == 0 || !_delegateWithIme)
        return;
    _delegateWithIme->insertText(text, length);
}

void IMEDispatcher::dispatchDeleteBackward()
{
    if (_delegateWithIme)
        _delegateWithIme->deleteBackward();
}

void IMEDispatcher::notifyAll(
    void (IMEDelegate::*notice)(IMEKeyboardNotificationInfo&), IMEKeyboardNotificationInfo& info)
{
    // The copy keeps the loop's iterators valid if a delegate is added or removed during a notice.
    const std::vector<IMEDelegate*> delegates(_delegateList.begin(), _delegateList.end());
    for (IMEDelegate* delegate : delegates) {
        // One that left during an earlier notice is not called.
        if (isRegistered(delegate))
            (delegate->*notice)(info);
    }
}

void IMEDispatcher::dispatchKeyboardWillShow(IMEKeyboardNotificationInfo& info)
{
    notifyAll(&IMEDelegate::keyboardWillShow, info);
}

void IMEDispatcher::dispatchKeyboardDidShow(IMEKeyboardNotificationInfo& info)
{
    notifyAll(&IMEDelegate::keyboardDidShow, info);
}

void IMEDispatcher::dispatchKeyboardWillHide(IMEKeyboardNotificationInfo& info)
{
    notifyAll(&IMEDelegate::keyboardWillHide, info);
}

void IMEDispatcher::dispatchKeyboardDidHide(IMEKeyboardNotificationInfo& info)
{
    notifyAll(&IMEDelegate::keyboardDidHide, info);
}

}  // namespace kite
