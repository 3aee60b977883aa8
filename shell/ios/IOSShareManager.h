#pragma once

#include "kite/core/math/Vec2.h"

#include <string>

class KTEAGLView;

// Offers the game to others: on the device, a picture of the game and a store link in the platform's
// share sheet. The host has no share sheet, and its clipboard holds text: a share puts the message
// and the link there for the player to paste, and logs that it did. Nothing in the game calls share.
// Main thread only.
class IOSShareManager {
public:
    // The instance, made on first use; every call logs "getinstance".
    static IOSShareManager* getInstance();

    void setViewController(KTEAGLView* viewController) { _viewController = viewController; }
    KTEAGLView* viewController() const { return _viewController; }
    void setShareLink(const std::string& link) { _shareLink = link; }
    void setShareMessage(const std::string& message) { _shareMessage = message; }

    // Puts "message link" on the clipboard (point, where the device's sheet would open, is only
    // logged). False, with the reason logged, when there is no clipboard (no display is open).
    bool share(const kite::Vec2& point);

private:
    IOSShareManager() = default;

    KTEAGLView* _viewController = nullptr;  // not owned
    std::string _shareLink;
    std::string _shareMessage;
};
