#pragma once

#include "kite/ui/Widget.h"
#include "kite/ui/WidgetEvent.h"

#include <string>

namespace kite {

class Sprite;

namespace ui {

class Scale9Sprite;

// An integer percentage from 0 to 100 shown by a ball on a bar and a progress bar that fills the bar
// from the left. Dragging the ball sets the percentage and reports each change; the ball is the
// only part that takes touches.
class Slider : public Widget {
public:
    enum class EventType : int32_t { ON_PERCENTAGE_CHANGED = 0 };
    using EventSelector = WidgetEventReceivers<EventType>::Selector;
    using EventCallback = WidgetEventReceivers<EventType>::Callback;

    static Slider* create();

    Slider();
    ~Slider() override;

    std::string getDescription() const override;

    // ---- Images: an empty name loads nothing; a repeated name loads again ----
    void loadBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
        TextureResType type = TextureResType::LOCAL);
    void loadBallTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadBallTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadBallTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    // Applied to the renderer only while nine-sliced.
    void setCapInsetsBarRenderer(const Rect& capInsets);
    const Rect& getCapInsetsBarRenderer() const { return _capInsetsBarRenderer; }
    void setCapInsetsProgressBarRenderer(const Rect& capInsets);
    const Rect& getCapInsetsProgressBarRenderer() const { return _capInsetsProgressBarRenderer; }

    // Clamped to 0..100; fires nothing.
    void setPercent(int percent);
    int getPercent() const { return _percent; }

    // The target is not retained; it must outlive the slider or be reset.
    void setSliderEventTarget(Ref* target, EventSelector selector);
    template <class T> void setSliderEventTarget(T* target, void (T::*handler)(Ref*, EventType))
    {
        setSliderEventTarget(static_cast<Ref*>(target), static_cast<EventSelector>(handler));
    }
    void setSliderEventCallback(const EventCallback& callback) { _sliderEvents.callback = callback; }

    bool hitTest(const Vec2& worldPoint) const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void setSizeFollowsRenderer(bool follows) override;
    Node* getRendererNode() override;
    Size getRendererSize() const override;
    Scale9Sprite* getBarRenderer() const { return _barRenderer; }
    Scale9Sprite* getProgressBarRenderer() const { return _progressBarRenderer; }
    Node* getBallRenderer() const { return _slidBallRenderer; }

protected:
    void onSizeChanged() override;
    void initRenderer() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void adaptRenderers() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* source) override;

    void fitBar();
    void fitProgressBar();
    // Shows one of the three balls.
    void showBall(Sprite* ball);
    // The percentage under a touch point, and the event, while the bar has a length.
    void percentFromTouch(const Vec2& worldPoint);
    void loadBall(Sprite* ball, const std::string& name, TextureResType type, std::string& loadedName,
        TextureResType& loadedType);

    Scale9Sprite* _barRenderer = nullptr;
    Scale9Sprite* _progressBarRenderer = nullptr;
    Size _progressBarTextureSize;
    Sprite* _slidBallNormalRenderer = nullptr;
    Sprite* _slidBallPressedRenderer = nullptr;
    Sprite* _slidBallDisabledRenderer = nullptr;
    Node* _slidBallRenderer = nullptr;
    float _barLength = 0.0f;
    int _percent = 0;
    bool _scale9Enabled = false;
    bool _prevIgnoreSize = true;
    std::string _textureFile;
    std::string _progressBarTextureFile;
    std::string _slidBallNormalTextureFile;
    std::string _slidBallPressedTextureFile;
    std::string _slidBallDisabledTextureFile;
    Rect _capInsetsBarRenderer;
    Rect _capInsetsProgressBarRenderer;
    WidgetEventReceivers<EventType> _sliderEvents;
    TextureResType _barTexType = TextureResType::LOCAL;
    TextureResType _progressBarTexType = TextureResType::LOCAL;
    TextureResType _ballNTexType = TextureResType::LOCAL;
    TextureResType _ballPTexType = TextureResType::LOCAL;
    TextureResType _ballDTexType = TextureResType::LOCAL;
    bool _barRendererAdaptDirty = true;
    bool _progressBarRendererAdaptDirty = true;
};

}  // namespace ui
}  // namespace kite
