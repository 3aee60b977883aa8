#pragma once

#include "kite/scene/Node.h"

namespace kite {

// A node with a second list of children that only the node itself manages (a widget's images, labels
// and backgrounds). The ordinary child operations never see that list; its children follow the node's
// life cycle, are drawn interleaved with the ordinary children by Z and always take the node's
// displayed colour and opacity.
class ProtectedNode : public Node {
public:
    ~ProtectedNode() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onExitTransitionDidStart() override;
    void cleanup() override;
    // Ordinary below Z 0, protected below Z 0, the node, protected, ordinary. A camera mask that does
    // not match hides the whole subtree.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void disableCascadeOpacity() override;
    void disableCascadeColor() override;

    // The child must not be null and must have no parent.
    virtual void addProtectedChild(Node* child);
    virtual void addProtectedChild(Node* child, int32_t localZOrder);
    virtual void addProtectedChild(Node* child, int32_t localZOrder, int32_t tag);
    virtual Node* getProtectedChildByTag(int32_t tag);
    virtual void removeProtectedChild(Node* child, bool cleanup = true);
    virtual void removeProtectedChildByTag(int32_t tag, bool cleanup = true);
    virtual void removeAllProtectedChildren();
    virtual void removeAllProtectedChildrenWithCleanup(bool cleanup);
    virtual void reorderProtectedChild(Node* child, int32_t localZOrder);
    virtual void sortAllProtectedChildren();

    const Vector<Node*>& getProtectedChildren() const { return _protectedChildren; }

protected:
    ProtectedNode() = default;

    // The children and protected children interleaved by Z around the node's own draw, with the
    // model-view of the last visit; for subclasses that wrap the drawing of their content.
    void visitAllChildren(Renderer* renderer, uint32_t flags);

    Vector<Node*> _protectedChildren;
    bool _reorderProtectedChildDirty = false;
};

} // namespace kite
