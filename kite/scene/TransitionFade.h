#pragma once

#include "kite/core/Types.h"
#include "kite/scene/TransitionScene.h"

namespace kite {

// Covers the outgoing scene with a colour during the first half of the time, then uncovers the
// incoming scene from it during the second half.
class TransitionFade : public TransitionScene {
public:
    // The tag of the colour layer the fade adds to itself (FADEFADE in hexadecimal).
    static constexpr int32_t fadeLayerTag = static_cast<int32_t>(0xFADEFADEu);

    // Through black; null when the transition cannot be made.
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);

    ~TransitionFade() override;

    using TransitionScene::initWithDuration;
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);

    void onEnter() override;
    void onExit() override;

protected:
    TransitionFade() = default;

    Color4B _color;
};

}  // namespace kite
