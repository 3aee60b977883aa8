#pragma once

#include "kite/core/math/Vec2.h"

#include <string>

class KTEAGLView;

// Offers a picture of the game and a store link to the platform's share sheet. The host has no share
// sheet: what would be offered is logged. Nothing in the game calls share. Main thread only.
class IOSShareManager {
public:
    // The instance, made on first use; every call logs "getinstance".
    static IOSShareManager* getInstance();

    void setViewController(KTEAGLView* viewController) { _viewController = viewController; }
    KTEAGLView* viewController() const { return _viewController; }
    void setShareLink(const std::string& link) { _shareLink = link; }

    // The share sheet at point of the view: the bundle picture "shareicon.jpg" and the store link.
    void share(const kite::Vec2& point);

private:
    IOSShareManager() = default;

    KTEAGLView* _viewController = nullptr;  // not owned
    std::string _shareLink;
};
