#pragma once

#include "kite/core/Ref.h"

#include <cstdint>
#include <string>

namespace kite::ui {

// Space kept around a widget by the layout managers.
struct Margin {
    Margin() = default;
    Margin(float left, float top, float right, float bottom) : left(left), top(top), right(right), bottom(bottom) { }
    bool operator==(const Margin& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }

    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

// What a widget carries for the container that arranges it: a margin and, by kind, a gravity or a
// relative alignment.
class LayoutParameter : public Ref {
public:
    enum class Type : int32_t { NONE = 0, LINEAR = 1, RELATIVE = 2 };

    ~LayoutParameter() override = default;

    void setMargin(const Margin& margin) { _margin = margin; }
    const Margin& getMargin() const { return _margin; }
    Type getLayoutType() const { return _parameterType; }

    // A new autoreleased parameter of the same kind with the same values.
    LayoutParameter* clone();
    virtual LayoutParameter* createCloneInstance() = 0;
    // The margin, and the kind's own values when source is of the same kind.
    virtual void copyProperties(LayoutParameter* source);

protected:
    explicit LayoutParameter(Type type) : _parameterType(type) { }

    Margin _margin;
    Type _parameterType;
};

// Stacking in a vertical or horizontal container.
class LinearLayoutParameter : public LayoutParameter {
public:
    enum class LinearGravity : int32_t {
        NONE = 0,
        LEFT = 1,
        TOP = 2,
        RIGHT = 3,
        BOTTOM = 4,
        CENTER_VERTICAL = 5,
        CENTER_HORIZONTAL = 6,
    };

    static LinearLayoutParameter* create();
    LinearLayoutParameter() : LayoutParameter(Type::LINEAR) { }
    bool init() { return true; }

    void setGravity(LinearGravity gravity) { _gravity = gravity; }
    LinearGravity getGravity() const { return _gravity; }

    LayoutParameter* createCloneInstance() override;
    void copyProperties(LayoutParameter* source) override;

private:
    LinearGravity _gravity = LinearGravity::NONE;
};

// Placement in a relative container: against the parent's edges, or against a sibling found by its
// relative name.
class RelativeLayoutParameter : public LayoutParameter {
public:
    enum class RelativeAlign : int32_t {
        NONE = 0,
        PARENT_TOP_LEFT = 1,
        PARENT_TOP_CENTER_HORIZONTAL = 2,
        PARENT_TOP_RIGHT = 3,
        PARENT_LEFT_CENTER_VERTICAL = 4,
        CENTER_IN_PARENT = 5,
        PARENT_RIGHT_CENTER_VERTICAL = 6,
        PARENT_LEFT_BOTTOM = 7,
        PARENT_BOTTOM_CENTER_HORIZONTAL = 8,
        PARENT_RIGHT_BOTTOM = 9,
        LOCATION_ABOVE_LEFTALIGN = 10,
        LOCATION_ABOVE_CENTER = 11,
        LOCATION_ABOVE_RIGHTALIGN = 12,
        LOCATION_LEFT_OF_TOPALIGN = 13,
        LOCATION_LEFT_OF_CENTER = 14,
        LOCATION_LEFT_OF_BOTTOMALIGN = 15,
        LOCATION_RIGHT_OF_TOPALIGN = 16,
        LOCATION_RIGHT_OF_CENTER = 17,
        LOCATION_RIGHT_OF_BOTTOMALIGN = 18,
        LOCATION_BELOW_LEFTALIGN = 19,
        LOCATION_BELOW_CENTER = 20,
        LOCATION_BELOW_RIGHTALIGN = 21,
    };

    static RelativeLayoutParameter* create();
    RelativeLayoutParameter() : LayoutParameter(Type::RELATIVE) { }
    bool init() { return true; }

    void setAlign(RelativeAlign align) { _align = align; }
    RelativeAlign getAlign() const { return _align; }
    // The relative name of the sibling this widget is placed against.
    void setRelativeToWidgetName(const std::string& name) { _relativeToWidgetName = name; }
    const std::string& getRelativeToWidgetName() const { return _relativeToWidgetName; }
    // The name by which siblings refer to this widget.
    void setRelativeName(const std::string& name) { _relativeName = name; }
    const std::string& getRelativeName() const { return _relativeName; }

    LayoutParameter* createCloneInstance() override;
    void copyProperties(LayoutParameter* source) override;

private:
    friend class RelativeLayoutManager;

    RelativeAlign _align = RelativeAlign::NONE;
    std::string _relativeToWidgetName;
    std::string _relativeName;
    // Set during a relative pass once the widget has its position.
    bool _placed = false;
};

// What a widget offers the layout managers.
class LayoutParameterProtocol {
public:
    virtual ~LayoutParameterProtocol() = default;
    virtual LayoutParameter* getLayoutParameter() const = 0;
};

}  // namespace kite::ui
