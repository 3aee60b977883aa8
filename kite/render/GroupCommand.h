#pragma once

#include "kite/core/Ref.h"
#include "kite/render/RenderCommand.h"

#include <map>

namespace kite {

class Renderer;

// Hands out the render queues of one renderer to group commands. Queues are never removed: a released
// id is given to the next group command that asks.
class GroupCommandManager : public Ref {
public:
    explicit GroupCommandManager(Renderer* renderer);
    ~GroupCommandManager() override;

    // The lowest free queue id, or a new queue of the renderer when none is free; -1 once the renderer
    // is gone.
    int getGroupID();
    // Makes the id free again; an id this manager did not hand out is ignored.
    void releaseGroupID(int groupID);

    // Called by the renderer as it is destroyed: no more queues can be made.
    void detachRenderer() { _renderer = nullptr; }

private:
    Renderer* _renderer;
    // Queue id -> in use. Ordered, so the lowest free id is reused first.
    std::map<int, bool> _groupMapping;
};

// Opens a render queue of its own: the renderer draws that queue where the group command stands in
// its parent queue. An owner adds the command, then pushGroup(getRenderQueueID()), adds the commands
// of its content and popGroup.
class GroupCommand : public RenderCommand {
public:
    // Takes a queue from the frame renderer (see setFrameRenderer); without one the id is -1 and the
    // renderer skips the command.
    GroupCommand();
    ~GroupCommand() override;

    GroupCommand(const GroupCommand&) = delete;
    GroupCommand& operator=(const GroupCommand&) = delete;

    // Stores the order and takes a queue id afresh.
    void init(float globalOrder);

    int getRenderQueueID() const { return _renderQueueID; }

private:
    GroupCommandManager* _manager = nullptr; // retained, so releasing the id is safe after the renderer
    int _renderQueueID = -1;
};

} // namespace kite
