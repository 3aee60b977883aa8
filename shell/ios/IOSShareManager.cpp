#include "shell/ios/IOSShareManager.h"

#include "kite/core/Log.h"

IOSShareManager* IOSShareManager::getInstance()
{
    static IOSShareManager instance;
    kite::log("getinstance");
    return &instance;
}

void IOSShareManager::share(const kite::Vec2& point)
{
    kite::log("IOSShareManager: share \"shareicon.jpg\" and %s at (%g, %g)", _shareLink.c_str(), point.x, point.y);
}
