#pragma once

#include "kite/core/Ref.h"
#include "kite/core/Timer.h"
#include "kite/core/Types.h"
#include "kite/core/Vector.h"
#include "kite/core/math/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kite {

class Action;
class ActionManager;
class Component;
class ComponentContainer;
class EventDispatcher;
class GLProgram;
class GLProgramState;
class Renderer;
class Scene;
class Scheduler;
class Node;

// Child order: lower local Z first, then earlier order of arrival. The pair is unique per node.
bool nodeComparisonLess(Node* a, Node* b);

// The scene-graph node: a tree of children ordered by local Z and arrival, a life cycle (enter, exit,
// cleanup) that pauses and resumes the node's timers, actions and listeners, a local transform built
// from position, anchor, scale, rotation and skew, the per-frame visit that lets each node draw, and
// colour and opacity that can cascade to the children.
//
// The parent retains its children; a child's parent pointer is not retained.
class Node : public Ref {
public:
    // Flags a parent passes down in the visit.
    enum DirtyFlags : uint32_t {
        FLAGS_TRANSFORM_DIRTY = 1,
        FLAGS_CONTENT_SIZE_DIRTY = 2,
    };

    // The kind of script engine installed when the node was made; always NONE here.
    enum class ScriptType : int32_t {
        NONE = 0,
        LUA = 1,
        JAVASCRIPT = 2,
    };

    // Life-cycle steps as a script engine numbers them.
    enum ScriptEventCode : int32_t {
        kNodeOnEnter = 0,
        kNodeOnExit = 1,
        kNodeOnEnterTransitionDidFinish = 2,
        kNodeOnExitTransitionDidStart = 3,
        kNodeOnCleanup = 4,
    };

    // Handed out to each child when it is added or reordered, then incremented; starts at 1.
    static int32_t globalOrderOfArrivalCounter;

    // An autoreleased node, or null when init fails.
    static Node* create();

    Node();
    ~Node() override;

    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    virtual std::string getDescription() const;

    // ---- Order ----
    // Stores z, asks the parent to reorder this node and marks it dirty in the event dispatcher.
    virtual void setLocalZOrder(int32_t z);
    virtual void setLocalZOrderForwarding(int32_t z) { setLocalZOrder(z); }
    // Stores z and nothing else.
    virtual void storeLocalZOrder(int32_t z) { _localZOrder = z; }
    virtual int32_t getLocalZOrder() const { return _localZOrder; }
    virtual int32_t getLocalZOrderForwarding() const { return getLocalZOrder(); }
    // The order in which renderers draw this node's commands.
    virtual void setGlobalZOrder(float z);
    virtual float getGlobalZOrder() const { return _globalZOrder; }

    // ---- Geometry (points, degrees; Y up) ----
    virtual void setScaleX(float scaleX);
    virtual float getScaleX() const { return _scaleX; }
    virtual void setScaleY(float scaleY);
    virtual float getScaleY() const { return _scaleY; }
    virtual void setScaleZ(float scaleZ);
    virtual float getScaleZ() const { return _scaleZ; }
    // Sets X, Y and Z.
    virtual void setScale(float scale);
    // Scale X.
    virtual float getScale() const { return _scaleX; }
    virtual void setScale(float scaleX, float scaleY);

    // Where the anchor point sits in the parent's space.
    virtual void setPosition(const Vec2& position);
    // A position in fractions of the parent's content size, applied at the next visit.
    virtual void setNormalizedPosition(const Vec2& position);
    virtual const Vec2& getPosition() const { return _position; }
    virtual const Vec2& getNormalizedPosition() const
    {
        return _seldomUsed ? _seldomUsed->normalizedPosition : Vec2::ZERO;
    }
    virtual void setPosition(float x, float y);
    virtual void getPosition(float* x, float* y) const;
    virtual void setPositionX(float x);
    virtual float getPositionX() const { return _position.x; }
    virtual void setPositionY(float y);
    virtual float getPositionY() const { return _position.y; }
    virtual void setPosition3D(const Vec3& position);
    virtual Vec3 getPosition3D() const;
    // Also sets the global Z order to z.
    virtual void setPositionZ(float z);
    virtual void setPositionZForwarding(float z) { setPositionZ(z); }
    virtual float getPositionZ() const { return _positionZ; }
    virtual float getPositionZForwarding() const { return getPositionZ(); }

    virtual void setSkewX(float degrees);
    virtual float getSkewX() const { return _skewX; }
    virtual void setSkewY(float degrees);
    virtual float getSkewY() const { return _skewY; }

    // Fractions of the content size; (0, 0) is bottom left.
    virtual void setAnchorPoint(const Vec2& anchor);
    virtual const Vec2& getAnchorPoint() const { return _anchorPoint; }
    virtual const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return _contentSize; }

    // An invisible node hides its whole subtree.
    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return _visible; }

    // Clockwise on screen; sets both rotation skews.
    virtual void setRotation(float degrees);
    virtual float getRotation() const { return _rotationZ_X; }
    // Tilt about X and Y, then the rotation about Z.
    virtual void setRotation3D(const Vec3& rotation);
    virtual Vec3 getRotation3D() const;
    virtual void setRotationSkewX(float degrees);
    virtual void setRotationSkewXForwarding(float degrees) { setRotationSkewX(degrees); }
    virtual float getRotationSkewX() const { return _rotationZ_X; }
    virtual float getRotationSkewXForwarding() const { return getRotationSkewX(); }
    virtual void setRotationSkewY(float degrees);
    virtual void setRotationSkewYForwarding(float degrees) { setRotationSkewY(degrees); }
    virtual float getRotationSkewY() const { return _rotationZ_Y; }
    virtual float getRotationSkewYForwarding() const { return getRotationSkewY(); }

    // When set, the position places the bottom-left corner instead of the anchor point.
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    // ---- Children ----
    // The child must not be null and must have no parent.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int32_t localZOrder);
    virtual void addChild(Node* child, int32_t localZOrder, int32_t tag);
    virtual void addChild(Node* child, int32_t localZOrder, const std::string& name);
    // First child in list order with that tag or name, else null.
    virtual Node* getChildByTag(int32_t tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    // Offers the nodes that match a path of name patterns to callback until it returns true.
    // "//" in front searches all descendants, "/.." at the end looks one level further down, each
    // segment between "/" is a regular expression. A path that does not compile offers nothing.
    virtual void enumerateChildren(const std::string& name, const std::function<bool(Node*)>& callback) const;
    virtual Vector<Node*>& getChildren() { return _children; }
    virtual const Vector<Node*>& getChildren() const { return _children; }
    virtual ssize_t getChildrenCount() const { return _children.size(); }
    virtual void setParent(Node* parent);
    virtual Node* getParent() { return _parent; }
    virtual const Node* getParent() const { return _parent; }
    virtual void removeFromParent();
    // May destroy this node.
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int32_t tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Moves child behind its equals of the new z; takes effect at the next sort.
    virtual void reorderChild(Node* child, int32_t localZOrder);
    // Sorts the children when an add or reorder marked them.
    virtual void sortAllChildren();

    // ---- Identity and attachments ----
    virtual int32_t getTag() const { return _tag; }
    virtual void setTag(int32_t tag) { _tag = tag; }
    virtual std::string getName() const { return _seldomUsed ? _seldomUsed->name : std::string(); }
    virtual void setName(const std::string& name);
    // Not owned.
    virtual void* getUserData() { return _seldomUsed ? _seldomUsed->userData : nullptr; }
    virtual const void* getUserData() const { return _seldomUsed ? _seldomUsed->userData : nullptr; }
    virtual void setUserData(void* userData);
    // Retained.
    virtual Ref* getUserObject() { return _seldomUsed ? _seldomUsed->userObject : nullptr; }
    virtual const Ref* getUserObject() const { return _seldomUsed ? _seldomUsed->userObject : nullptr; }
    virtual void setUserObject(Ref* userObject);
    virtual void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const { return _glProgramState; }
    // Takes the shared program state of program.
    virtual void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const;

    // ---- Life cycle ----
    virtual bool isRunning() const { return _running; }
    // Children enter first, then this node resumes and runs.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    // This node pauses and stops running, then the children exit.
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    // Drops the actions and timers of this node and its subtree for good.
    virtual void cleanup();

    // ---- Drawing ----
    // Adds this node's render commands; nothing for a plain node. The commands may refer to transform
    // rather than copy it, so it must live until the frame is drawn: visit passes the node's own
    // model-view.
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    virtual void draw();
    // Draws the subtree: children below Z 0, this node, the rest.
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    virtual void visit();

    // The root when it is a scene; null for a node without parent (a scene too).
    virtual Scene* getScene() const;
    // Content rectangle in the parent's space.
    virtual Rect getBoundingBox() const;
    virtual Rect getBoundingBoxForwarding() const { return getBoundingBox(); }

    // ---- Services ----
    virtual void setEventDispatcher(EventDispatcher* dispatcher);
    virtual EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    virtual void setActionManager(ActionManager* actionManager);
    virtual ActionManager* getActionManager() { return _actionManager; }
    virtual const ActionManager* getActionManager() const { return _actionManager; }
    virtual void setScheduler(Scheduler* scheduler);
    virtual Scheduler* getScheduler() { return _scheduler; }
    virtual const Scheduler* getScheduler() const { return _scheduler; }

    // Restart or stop this node's timers, actions and listeners (not the children's).
    virtual void resume();
    virtual void pause();
    // Once a frame while scheduled: updates the components.
    virtual void update(float dt);

    // ---- Transforms ----
    virtual void updateTransform();
    // Node to parent; rebuilt when dirty.
    virtual const Mat4& getNodeToParentTransform() const;
    virtual AffineTransform getNodeToParentAffineTransform() const;
    // Stands until a geometry setter marks the node dirty again.
    virtual void setNodeToParentTransform(const Mat4& transform);
    virtual AffineTransform getNodeToParentAffineTransformForwarding() const
    {
        return getNodeToParentAffineTransform();
    }
    virtual const Mat4& getParentToNodeTransform() const;
    virtual AffineTransform getParentToNodeAffineTransform() const;
    virtual AffineTransform getParentToNodeAffineTransformForwarding() const
    {
        return getParentToNodeAffineTransform();
    }
    virtual Mat4 getNodeToWorldTransform() const;
    virtual AffineTransform getNodeToWorldAffineTransform() const;
    virtual AffineTransform getNodeToWorldAffineTransformForwarding() const { return getNodeToWorldAffineTransform(); }
    virtual Mat4 getWorldToNodeTransform() const;
    virtual AffineTransform getWorldToNodeAffineTransform() const;
    virtual AffineTransform getWorldToNodeAffineTransformForwarding() const { return getWorldToNodeAffineTransform(); }

    // ---- Components ----
    // False when a component of that name is attached already.
    virtual bool addComponent(Component* component);
    virtual bool removeComponent(const std::string& name);
    virtual bool removeComponent(Component* component);
    // Also stops this node's per-frame update.
    virtual void removeAllComponents();

    // ---- Colour and opacity ----
    virtual uint8_t getOpacity() const { return _realOpacity; }
    virtual uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setOpacity(uint8_t opacity);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    virtual const Color3B& getColor() const { return _realColor; }
    virtual const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void setColor(const Color3B& color);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void setCascadeColorEnabled(bool enabled);
    // Nodes with premultiplied textures override these two.
    virtual void setOpacityModifyRGB(bool) { }
    virtual bool isOpacityModifyRGB() const { return false; }

    // True; subclasses set themselves up here.
    virtual bool init();

    // Cascade: recompute from the parent's displayed values (or full strength) and pass them on.
    virtual void updateCascadeOpacity();
    virtual void disableCascadeOpacity();
    virtual void updateCascadeColor();
    virtual void disableCascadeColor();
    // Runs whenever the displayed colour or opacity changes; vertex-colour kinds refresh here.
    virtual void updateColor() { }

    // ---- Non-virtual helpers ----
    // Applies the local transform after the current one; null switches it off.
    void setAdditionalTransform(const Mat4* additional);
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Applies a pending normalized position, refreshes the model-view when needed and answers the
    // flags to pass to the children.
    uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags);
    // parentTransform x the local transform.
    Mat4 transform(const Mat4& parentTransform);
    // False when a camera is being visited whose flag shares no bit with this node's camera mask.
    bool isVisitableByVisitingCamera() const;
    uint16_t getCameraMask() const { return _cameraMask; }
    void setCameraMask(uint16_t mask) { _cameraMask = mask; }
    // The parent's model-view times the local transform, as of the last visit.
    const Mat4& getModelViewTransform() const { return _modelViewTransform; }

    int32_t getOrderOfArrival() const { return _orderOfArrival; }
    void setOrderOfArrival(int32_t orderOfArrival) { _orderOfArrival = orderOfArrival; }

    // Timers and actions; registered paused while the node is not running.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(ScheduleMemberCallback selector);
    void schedule(ScheduleMemberCallback selector, float interval);
    void scheduleOnce(ScheduleMemberCallback selector, float delay);
    void unschedule(ScheduleMemberCallback selector);
    void unscheduleAllCallbacks();
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();

    // Run first by the matching life-cycle hook.
    void setOnEnterCallback(const std::function<void()>& callback) { seldomUsed().onEnter = callback; }
    void setOnExitCallback(const std::function<void()>& callback) { seldomUsed().onExit = callback; }
    void setOnEnterTransitionDidFinishCallback(const std::function<void()>& callback)
    {
        seldomUsed().onEnterTransitionDidFinish = callback;
    }
    void setOnExitTransitionDidStartCallback(const std::function<void()>& callback)
    {
        seldomUsed().onExitTransitionDidStart = callback;
    }

    ScriptType getScriptType() const { return _scriptType; }

protected:
    // Marks the local transform, its inverse and the model-view for rebuilding.
    void setDirtyFlags();
    // Writes parentTransform x the local transform into result.
    void multiplyByLocalTransform(const Mat4& parentTransform, Mat4* result) const;
    // Finishes the local transform m with the 3D tilts, the skew and the additional transform.
    void applyTiltSkewAndAdditionalTransform(Mat4& m, const Vec2& scaledAnchor, bool hasAnchor) const;
    void addChildHelper(Node* child, int32_t localZOrder, int32_t tag, const std::string& name, bool setTag);
    // Finishes adding a child already put in one of this node's lists: links it, gives it the next
    // order of arrival, lets it enter when this node runs and refreshes the cascaded colour and opacity.
    void adoptChild(Node* child);
    // The middle of a visit, with the model-view already refreshed: the children below Z 0, this node's
    // draw (when the visiting camera sees it), then the other children.
    void visitChildrenAndDraw(Renderer* renderer, uint32_t flags);
    // Sorts a child list by nodeComparisonLess when dirty, then clears dirty.
    static void sortChildList(Vector<Node*>& children, bool& dirty);
    void detachChild(Node* child, ssize_t index, bool cleanup);
    // True when node is this node or one of its ancestors.
    bool isSelfOrAncestor(const Node* node) const;
    // What few nodes ever use, kept out of the node so that the many small moving nodes stay small:
    // made on first use and owned by the node.
    struct SeldomUsed {
        Mat4 inverse;
        Mat4 additionalTransform;
        std::function<void()> onEnter;
        std::function<void()> onExit;
        std::function<void()> onEnterTransitionDidFinish;
        std::function<void()> onExitTransitionDidStart;
        std::string name;
        size_t hashOfName = 0;
        void* userData = nullptr;
        Ref* userObject = nullptr; // retained
        Vec2 normalizedPosition;
        ComponentContainer* components = nullptr; // owned
    };
    SeldomUsed& seldomUsed() const;
    const std::string& storedName() const;
    // 0 for a node never named, else the hash of its name.
    size_t hashOfName() const;
    // Calls the life-cycle callback that member selects, when one was set.
    void runLifecycleCallback(std::function<void()> SeldomUsed::*callback) const;

    // Calls hook on each node of the list in order. Walked by index with each node held, so a hook that
    // adds or removes nodes of the list reads no freed storage.
    template <class Hook> static void forEachHeld(const Vector<Node*>& nodes, Hook hook)
    {
        for (ssize_t i = 0; i < nodes.size(); ++i) {
            Node* node = nodes.at(i);
            node->retain();
            hook(node);
            node->release();
        }
    }

    // The fields a moving node reads or writes each frame come first, in the order the frame reaches
    // them: what its setters change (position, rotation, the dirty flags) right after the reference
    // count, then the rest of the geometry and the tree links, then the two matrices the visit builds,
    // last so that a subclass's own per-frame fields follow them. The rest sits between the two.
    Vec2 _position;
    float _rotationZ_X = 0.0f;
    float _rotationZ_Y = 0.0f;

    // Flags. The local transform and its inverse are caches rebuilt by const getters.
    bool _visible = true;
    bool _transformUpdated = true;
    mutable bool _transformDirty = true;
    mutable bool _inverseDirty = true;
    bool _contentSizeDirty = false;
    bool _usingNormalizedPosition = false;
    bool _normalizedPositionDirty = false;
    bool _useAdditionalTransform = false;
    bool _ignoreAnchorPointForPosition = false;
    bool _reorderChildDirty = false;
    // For subclasses that keep vertex data of their own (the sprite's quad): set when that data must be
    // recomputed, and once that mark has been passed on to the children. Here rather than in the
    // subclass so that the setters of a moving node touch no cache line beyond this one.
    bool _vertexDataDirty = false;
    bool _vertexDataDirtyPassedOn = false;
    uint16_t _cameraMask = 1;
    // Whether setName ever ran: a node never named has name hash 0 (the name itself is in the block).
    bool _nameSet = false;
    int32_t _localZOrder = 0;

    // Tree.
    Vector<Node*> _children;
    Node* _parent = nullptr;

    // The rest of the geometry and the drawing order and program.
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    Vec2 _anchorPointInPoints;
    Size _contentSize;
    float _globalZOrder = 0.0f;
    float _positionZ = 0.0f;
    GLProgramState* _glProgramState = nullptr;
    float _scaleZ = 1.0f;
    float _rotationX = 0.0f;
    float _rotationY = 0.0f;
    float _skewX = 0.0f;
    float _skewY = 0.0f;

    // Life cycle.
    bool _running = false;
    bool _isTransitionFinished = false;

    // Colour and opacity.
    uint8_t _displayedOpacity = 255;
    uint8_t _realOpacity = 255;
    Color3B _displayedColor = Color3B::WHITE;
    Color3B _realColor = Color3B::WHITE;
    bool _cascadeColorEnabled = false;
    bool _cascadeOpacityEnabled = false;

    Vec2 _anchorPoint;
    int32_t _tag = -1;
    int32_t _orderOfArrival = 0;

    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;

    // Script hooks; no engine is installed, so the handler stays 0 and the type NONE.
    int32_t _updateScriptHandler = 0;
    ScriptType _scriptType = ScriptType::NONE;

    // The inverse, the additional transform, the life-cycle callbacks, the name, the user data and
    // object, the normalized position and the components; null until one is used.
    mutable std::unique_ptr<SeldomUsed> _seldomUsed;

    // Transforms.
    Mat4 _modelViewTransform;
    mutable Mat4 _transform;
};

} // namespace kite
