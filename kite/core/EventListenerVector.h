#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kite {

class EventListener;

// The listeners of one listener id, in two sequences: those with a fixed priority and those bound to
// scene nodes (fixed priority 0). Each sequence is made on its first listener. The dispatcher holds
// the references; this structure never retains or releases.
class EventListenerVector {
public:
    using Listeners = std::vector<EventListener*>;

    EventListenerVector() = default;
    EventListenerVector(const EventListenerVector&) = delete;
    EventListenerVector& operator=(const EventListenerVector&) = delete;

    // Appends to the scene-graph sequence when the fixed priority is 0, else to the fixed one.
    void push_back(EventListener* listener);

    // Null while that sequence is absent.
    Listeners* getFixedPriorityListeners() const { return _fixedListeners.get(); }
    Listeners* getSceneGraphPriorityListeners() const { return _sceneGraphListeners.get(); }

    // After a fixed-priority sort: the number of negative priorities, so the index of the first
    // listener that runs after the scene-graph ones.
    int32_t getGt0Index() const { return _gt0Index; }
    void setGt0Index(int32_t index) { _gt0Index = index; }

    // True when both sequences are absent or empty.
    bool empty() const;

    // Drop a sequence without releasing its listeners.
    void clearSceneGraphListeners() { _sceneGraphListeners.reset(); }
    void clearFixedListeners() { _fixedListeners.reset(); }

private:
    std::unique_ptr<Listeners> _fixedListeners;
    std::unique_ptr<Listeners> _sceneGraphListeners;
    int32_t _gt0Index = 0;
};

}  // namespace kite
