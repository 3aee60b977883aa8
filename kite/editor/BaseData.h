#pragma once

#include "kite/core/Ref.h"
#include "kite/core/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kite::editor {

// The easing type of a key frame that switches interpolation off: the pose jumps at the next frame.
constexpr int32_t TWEEN_EASING_NONE = 10000;

// The transform and colour of a bone at one moment: a rest pose, a key frame, the pose a tween
// writes, or the difference between two poses. Positions in points, skews in radians.
class BaseData : public Ref {
public:
    BaseData() = default;

    virtual void copy(const BaseData* source);
    // Makes this the change from `from` to `to`: positions, skews and scales always, colour when any
    // of the three carries one. With limit, each skew is brought into -pi..pi (the short way round);
    // extra whole turns asked for by `to` are added after that.
    virtual void subtract(const BaseData* from, const BaseData* to, bool limit);
    virtual void setColor(const Color4B& color);
    virtual Color4B getColor() const;

    float x = 0.0f;
    float y = 0.0f;
    int32_t zOrder = 0;
    float skewX = 0.0f;
    float skewY = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    // Extra whole turns the bone makes while tweening towards this pose.
    float tweenRotate = 0.0f;
    bool hasColor = false;
    int32_t a = 255;
    int32_t r = 255;
    int32_t g = 255;
    int32_t b = 255;
};

// A key frame of a bone's track: its pose plus what changes at this frame (display, blending, easing
// of the span that starts here, events).
class FrameData : public BaseData {
public:
    FrameData() = default;

    // The pose, then, from another key frame, its timing, display, easing and blending (not the
    // frame index nor the event texts).
    void copy(const BaseData* source) override;

    // The parameters of a custom easing curve; empty when the frame has none.
    void setEasingParams(std::vector<float> params);
    const float* getEasingParams() const { return easingParams.empty() ? nullptr : easingParams.data(); }

    int32_t frameID = 0;
    int32_t duration = 1;
    int32_t tweenEasing = 0;
    int32_t easingParamNumber = 0;
    std::vector<float> easingParams;
    bool isTween = true;
    // The display shown from this frame on; -1 hides it.
    int32_t displayIndex = 0;
    BlendFunc blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    std::string strEvent;
    // The movement a nested armature shown by the bone plays from this frame on.
    std::string strMovement;
    std::string strSound;
    std::string strSoundEffect;
};

}  // namespace kite::editor
