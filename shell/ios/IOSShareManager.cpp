/*
 * Shares by putting the message and link, joined by a space, on the host's clipboard through one
 * shared instance; an empty message shares the link alone.
 */
#include "shell/ios/IOSShareManager.h"

#include "host/Clipboard.h"
#include "kite/core/Log.h"

IOSShareManager* IOSShareManager::getInstance()
{
    static IOSShareManager instance;
    kite::log("getinstance");
    return &instance;
}

bool IOSShareManager::share(const kite::Vec2& point)
{
    const std::string text = _shareMessage.empty() ? _shareLink : _shareMessage + " " + _shareLink;
    std::string error;
    // A failed clipboard write is logged with its reason and reported as false.
    if (!host::setClipboardText(text, error)) {
        kite::log("IOSShareManager: nothing shared, no clipboard (%s): %s", error.c_str(), text.c_str());
        return false;
    }
    kite::log("IOSShareManager: shared at (%g, %g): put \"%s\" on the clipboard", point.x, point.y, text.c_str());
    return true;
}
