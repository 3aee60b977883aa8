#pragma once

#include "kite/core/Ref.h"

namespace kite::editor::timeline {

// The action tag of a node made from an options table, kept as the node's user object so that time
// lines can find the node by it.
class ActionTimelineData : public Ref {
public:
    // Autoreleased; null when it cannot be made.
    static ActionTimelineData* create(int actionTag);

    virtual void setActionTag(int actionTag) { _actionTag = actionTag; }
    virtual int getActionTag() const { return _actionTag; }
    virtual bool init(int actionTag);

private:
    int _actionTag = 0;
};

}  // namespace kite::editor::timeline
