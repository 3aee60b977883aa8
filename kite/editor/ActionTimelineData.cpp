/*
 * Makes the autoreleased tag holder; init only stores the tag and always succeeds.
 */
#include "kite/editor/ActionTimelineData.h"

#include <new>

namespace kite::editor::timeline {

ActionTimelineData* ActionTimelineData::create(int actionTag)
{
    auto* data = new (std::nothrow) ActionTimelineData();
    if (data && data->init(actionTag)) {
        data->autorelease();
        return data;
    }
    // Only reached when allocation failed, so data is null here.
    delete data;
    return nullptr;
}

bool ActionTimelineData::init(int actionTag)
{
    _actionTag = actionTag;
    return true;
}

}  // namespace kite::editor::timeline
