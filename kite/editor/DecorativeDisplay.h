#pragma once

#include "kite/core/Ref.h"
#include "kite/editor/ColliderDetector.h"
#include "kite/editor/DisplayData.h"
#include "kite/scene/Node.h"

namespace kite::editor {

// One entry of a bone's display list: the definition, the node built from it (none when it could not
// be built) and the colliders of its sub-texture. Each part is retained.
class DecorativeDisplay : public Ref {
public:
    static DecorativeDisplay* create();

    DecorativeDisplay() = default;
    ~DecorativeDisplay() override;

    virtual bool init() { return true; }

    virtual void setDisplay(Node* display) { hold(_display, display); }
    virtual Node* getDisplay() const { return _display; }
    virtual void setDisplayData(DisplayData* data) { hold(_displayData, data); }
    virtual DisplayData* getDisplayData() const { return _displayData; }
    virtual void setColliderDetector(ColliderDetector* detector) { hold(_colliderDetector, detector); }
    virtual ColliderDetector* getColliderDetector() const { return _colliderDetector; }

private:
    template <class T> static void hold(T*& slot, T* object)
    {
        if (slot == object)
            return;
        if (object)
            object->retain();
        if (slot)
            slot->release();
        slot = object;
    }

    Node* _display = nullptr;
    DisplayData* _displayData = nullptr;
    ColliderDetector* _colliderDetector = nullptr;
};

}  // namespace kite::editor
