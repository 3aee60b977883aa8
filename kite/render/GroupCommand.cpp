/*
 * Gives group commands render-queue ids from a per-renderer pool held as an ordered map from id to
 * in-use. getGroupID reuses the lowest free id before asking the renderer for a new queue. A
 * GroupCommand takes an id when it is constructed and returns it when it is destroyed or
 * initialised again.
 */
#include "kite/render/GroupCommand.h"

#include "kite/render/Renderer.h"

namespace kite {

GroupCommandManager::GroupCommandManager(Renderer* renderer)
    : _renderer(renderer)
{
}

GroupCommandManager::~GroupCommandManager() = default;

int GroupCommandManager::getGroupID()
{
    for (auto& [id, inUse] : _groupMapping) {
        if (!inUse) {
            inUse = true;
            return id;
        }
    }
    // After detachRenderer no queue can be created, so only ids already in the pool can still be
    // handed out.
    if (!_renderer)
        return -1;
    const int id = _renderer->createRenderQueue();
    _groupMapping[id] = true;
    return id;
}

void GroupCommandManager::releaseGroupID(int groupID)
{
    auto found = _groupMapping.find(groupID);
    if (found != _groupMapping.end())
        found->second = false;
}

GroupCommand::GroupCommand()
{
    _type = Type::GROUP_COMMAND;
    if (Renderer* renderer = frameRenderer()) {
        _manager = renderer->getGroupCommandManager();
        _manager->retain();
        _renderQueueID = _manager->getGroupID();
    }
}

GroupCommand::~GroupCommand()
{
    if (_manager) {
        _manager->releaseGroupID(_renderQueueID);
        _manager->release();
    }
}

void GroupCommand::init(float globalOrder)
{
    _globalOrder = globalOrder;
    if (_manager) {
        // Releasing first lets init get its own id back: with id 0 held by this command and id 1
        // in use, release then get returns 0 again.
        _manager->releaseGroupID(_renderQueueID);
        _renderQueueID = _manager->getGroupID();
    }
}

} // namespace kite
