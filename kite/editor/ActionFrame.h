#pragma once

#include "kite/core/Ref.h"
#include "kite/core/Types.h"
#include "kite/core/math/Vec2.h"

#include <cstdint>
#include <vector>

namespace kite {

class ActionInterval;

namespace editor {

// One key frame of a user-interface animation: its index on the animation's frame line, the easing
// that leads into it and the action that brings a widget to it.
class ActionFrame : public Ref {
public:
    enum FrameType : int32_t { MOVE = 0, SCALE = 1, ROTATE = 2, TINT = 3, FADE = 4 };

    // The action reaching this frame over the duration (seconds), eased; null in the base class.
    virtual ActionInterval* getAction(float duration);
    // The same from a given earlier frame (null: none); most frames do not depend on it.
    virtual ActionInterval* getAction(float duration, ActionFrame* source);
    virtual void setEasingParameter(const std::vector<float>& parameters) { _easingParameters = parameters; }
    // The action wrapped in the easing of this frame's type (unchanged for linear and unknown types).
    virtual ActionInterval* getEasingAction(ActionInterval* action);

    int32_t getFrameType() const { return _frameType; }
    void setFrameIndex(int32_t index) { _frameIndex = index; }
    int32_t getFrameIndex() const { return _frameIndex; }
    void setUnitTime(float unitTime) { _unitTime = unitTime; }
    float getUnitTime() const { return _unitTime; }
    void setEasingType(int32_t type) { _easingType = type; }
    int32_t getEasingType() const { return _easingType; }
    const std::vector<float>& getEasingParameter() const { return _easingParameters; }

protected:
    explicit ActionFrame(int32_t frameType) : _frameType(frameType) { }

    int32_t _frameType;
    int32_t _frameIndex = 0;
    float _unitTime = 0.1f;
    int32_t _easingType = 0;
    std::vector<float> _easingParameters;
};

class ActionMoveFrame : public ActionFrame {
public:
    ActionMoveFrame() : ActionFrame(MOVE) { }
    void setPosition(const Vec2& position) { _position = position; }
    const Vec2& getPosition() const { return _position; }
    using ActionFrame::getAction;
    ActionInterval* getAction(float duration) override;

private:
    Vec2 _position;
};

class ActionScaleFrame : public ActionFrame {
public:
    ActionScaleFrame() : ActionFrame(SCALE) { }
    void setScaleX(float scaleX) { _scaleX = scaleX; }
    float getScaleX() const { return _scaleX; }
    void setScaleY(float scaleY) { _scaleY = scaleY; }
    float getScaleY() const { return _scaleY; }
    using ActionFrame::getAction;
    ActionInterval* getAction(float duration) override;

private:
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
};

class ActionRotationFrame : public ActionFrame {
public:
    ActionRotationFrame() : ActionFrame(ROTATE) { }
    void setRotation(float rotation) { _rotation = rotation; }
    float getRotation() const { return _rotation; }
    ActionInterval* getAction(float duration) override;
    // From a source frame: a turn by the difference of the two rotations.
    ActionInterval* getAction(float duration, ActionFrame* source) override;

private:
    float _rotation = 0.0f;
};

class ActionTintFrame : public ActionFrame {
public:
    ActionTintFrame() : ActionFrame(TINT) { }
    void setColor(const Color3B& color) { _color = color; }
    const Color3B& getColor() const { return _color; }
    using ActionFrame::getAction;
    ActionInterval* getAction(float duration) override;

private:
    Color3B _color { 255, 255, 255 };
};

class ActionFadeFrame : public ActionFrame {
public:
    ActionFadeFrame() : ActionFrame(FADE) { }
    void setOpacity(int opacity) { _opacity = static_cast<float>(opacity); }
    int getOpacity() const { return static_cast<int>(_opacity); }
    using ActionFrame::getAction;
    ActionInterval* getAction(float duration) override;

private:
    float _opacity = 255.0f;
};

}  // namespace editor
}  // namespace kite
