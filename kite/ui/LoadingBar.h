#pragma once

#include "kite/ui/Widget.h"

#include <string>

namespace kite::ui {

class Scale9Sprite;

// A horizontal bar image of which a percentage is shown, filling from the left or from the right
// edge. Without nine-slicing the bar shows the left part of its image; nine-sliced, the whole image
// is stretched to the filled length.
class LoadingBar : public Widget {
public:
    enum class Direction : int32_t { LEFT = 0, RIGHT = 1 };

    static LoadingBar* create();

    LoadingBar();
    ~LoadingBar() override;

    std::string getDescription() const override;

    // Loads again even when the name is the one shown.
    void loadTexture(const std::string& fileName, TextureResType type = TextureResType::LOCAL);
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }

    void setSizeFollowsRenderer(bool follows) override;
    Node* getRendererNode() override;
    Size getRendererSize() const override { return _barRendererTextureSize; }

protected:
    void onSizeChanged() override;
    void initRenderer() override;
    void adaptRenderers() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* source) override;

    // Shows the current percentage of the bar (nothing while the bar has no length).
    void redrawForPercent();
    void fitBar();
    // The renderer's anchor, and the mirroring of an image that is not nine-sliced, for the direction.
    void applyDirection();

    Direction _direction = Direction::LEFT;
    float _percent = 100.0f;
    float _totalLength = 0.0f;
    Scale9Sprite* _barRenderer = nullptr;
    TextureResType _renderBarTexType = TextureResType::LOCAL;
    Size _barRendererTextureSize;
    bool _scale9Enabled = false;
    bool _prevIgnoreSize = true;
    Rect _capInsets;
    std::string _textureFile;
    bool _barRendererAdaptDirty = true;
};

}  // namespace kite::ui
