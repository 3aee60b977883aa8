// Construction, destruction, identity and the services a node works with.

#include "kite/scene/Node.h"

#include "kite/core/Scheduler.h"
#include "kite/core/ScriptEngine.h"
#include "kite/render/GLProgramState.h"
#include "kite/scene/ActionManager.h"
#include "kite/scene/ComponentContainer.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"

#include <cstdio>
#include <new>

namespace kite {

Node* Node::create()
{
    Node* node = new (std::nothrow) Node();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

Node::Node()
{
    Director* director = Director::getInstance();
    _scheduler = director->getScheduler();
    _scheduler->retain();
    _actionManager = director->getActionManager();
    _actionManager->retain();
    _eventDispatcher = director->getEventDispatcher();
    _eventDispatcher->retain();

    if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine())
        _scriptType = static_cast<ScriptType>(engine->getScriptType());
}

Node::~Node()
{
    if (_updateScriptHandler) {
        if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine())
            engine->removeScriptHandler(_updateScriptHandler);
    }
    if (_seldomUsed && _seldomUsed->userObject)
        _seldomUsed->userObject->release();
    if (_glProgramState)
        _glProgramState->release();

    // The children may outlive this node through other references; they must not point back here.
    for (Node* child : _children)
        child->_parent = nullptr;

    removeAllComponents();
    if (_seldomUsed)
        delete _seldomUsed->components;

    _actionManager->release();
    // The scheduler does not hold its targets: a node dropped without cleanup must not stay scheduled.
    _scheduler->unscheduleAllForTarget(this);
    _scheduler->release();
    _eventDispatcher->removeEventListenersForTarget(this);
    _eventDispatcher->release();
    // The children list releases the children as the members go.
}

bool Node::init()
{
    return true;
}

Node::SeldomUsed& Node::seldomUsed() const
{
    if (!_seldomUsed)
        _seldomUsed = std::make_unique<SeldomUsed>();
    return *_seldomUsed;
}

std::string Node::getDescription() const
{
    char text[48];
    std::snprintf(text, sizeof(text), "<Node | Tag = %d", _tag);
    return text;
}

void Node::setName(const std::string& name)
{
    _nameSet = true;
    // Every added child is named, most with the empty name: that needs no block.
    if (name.empty() && !_seldomUsed)
        return;
    seldomUsed().name = name;
    _seldomUsed->hashOfName = std::hash<std::string>()(name);
}

const std::string& Node::storedName() const
{
    static const std::string noName;
    return _seldomUsed ? _seldomUsed->name : noName;
}

size_t Node::hashOfName() const
{
    static const size_t emptyNameHash = std::hash<std::string>()(std::string());
    if (!_nameSet)
        return 0;
    // The block may have been made after the empty name was set; its hash holds only longer names.
    const std::string& name = storedName();
    return name.empty() ? emptyNameHash : _seldomUsed->hashOfName;
}

void Node::setUserData(void* userData)
{
    if (userData || _seldomUsed)
        seldomUsed().userData = userData;
}

void Node::setUserObject(Ref* userObject)
{
    if (!userObject && !_seldomUsed)
        return;
    retainInto(seldomUsed().userObject, userObject);
}

void Node::setGLProgramState(GLProgramState* state)
{
    if (state == _glProgramState)
        return;
    if (_glProgramState)
        _glProgramState->release();
    _glProgramState = state;
    if (_glProgramState)
        _glProgramState->retain();
}

void Node::setGLProgram(GLProgram* program)
{
    if (_glProgramState && _glProgramState->getGLProgram() == program)
        return;
    // Taken before the old state goes: both may be the same shared state.
    GLProgramState* state = GLProgramState::forProgram(program);
    if (state)
        state->retain();
    if (_glProgramState)
        _glProgramState->release();
    _glProgramState = state;
}

GLProgram* Node::getGLProgram() const
{
    return _glProgramState ? _glProgramState->getGLProgram() : nullptr;
}

void Node::setScheduler(Scheduler* scheduler)
{
    if (scheduler == _scheduler || !scheduler)
        return;
    _scheduler->unscheduleAllForTarget(this);
    scheduler->retain();
    _scheduler->release();
    _scheduler = scheduler;
}

void Node::setActionManager(ActionManager* actionManager)
{
    if (actionManager == _actionManager || !actionManager)
        return;
    _actionManager->removeAllActionsFromTarget(this);
    actionManager->retain();
    _actionManager->release();
    _actionManager = actionManager;
}

void Node::setEventDispatcher(EventDispatcher* dispatcher)
{
    if (dispatcher == _eventDispatcher || !dispatcher)
        return;
    _eventDispatcher->removeEventListenersForTarget(this);
    dispatcher->retain();
    _eventDispatcher->release();
    _eventDispatcher = dispatcher;
}

} // namespace kite
