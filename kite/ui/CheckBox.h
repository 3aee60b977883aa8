#pragma once

#include "kite/ui/Widget.h"
#include "kite/ui/WidgetEvent.h"

#include <string>

namespace kite {

class Sprite;

namespace ui {

// A box that toggles a selected state on each release inside it and reports SELECTED or
// UNSELECTED. It draws five images: the background of each look (normal, pressed, disabled), the
// cross shown while selected and the cross of the disabled look.
class CheckBox : public Widget {
public:
    enum class EventType : int32_t { SELECTED = 0, UNSELECTED = 1 };
    using EventSelector = WidgetEventReceivers<EventType>::Selector;
    using EventCallback = WidgetEventReceivers<EventType>::Callback;

    static CheckBox* create();
    static CheckBox* create(const std::string& backGround, const std::string& backGroundSelected,
        const std::string& cross, const std::string& backGroundDisabled, const std::string& frontCrossDisabled,
        TextureResType type = TextureResType::LOCAL);

    CheckBox();
    ~CheckBox() override;

    std::string getDescription() const override;
    // Leaves the box unselected, the cross hidden.
    bool init() override;
    virtual bool init(const std::string& backGround, const std::string& backGroundSelected, const std::string& cross,
        const std::string& backGroundDisabled, const std::string& frontCrossDisabled, TextureResType type);

    // ---- Images: an empty name, or the name and kind loaded already, load nothing ----
    void loadTextures(const std::string& backGround, const std::string& backGroundSelected, const std::string& cross,
        const std::string& backGroundDisabled, const std::string& frontCrossDisabled,
        TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGround(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundSelected(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCrossDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);

    // Shows or hides the cross; fires no event.
    void setSelected(bool selected);
    bool isSelected() const { return _isSelected; }

    // The target is not retained; it must outlive the check box or be reset.
    void setCheckBoxEventTarget(Ref* target, EventSelector selector);
    template <class T> void setCheckBoxEventTarget(T* target, void (T::*handler)(Ref*, EventType))
    {
        setCheckBoxEventTarget(static_cast<Ref*>(target), static_cast<EventSelector>(handler));
    }
    void setCheckBoxEventCallback(const EventCallback& callback) { _checkBoxEventCallback = callback; }

    Node* getRendererNode() override;
    Size getRendererSize() const override;
    Sprite* getBackGroundRenderer() const { return _images[BACK_GROUND].renderer; }
    Sprite* getBackGroundSelectedRenderer() const { return _images[BACK_GROUND_SELECTED].renderer; }
    Sprite* getFrontCrossRenderer() const { return _images[FRONT_CROSS].renderer; }
    Sprite* getBackGroundDisabledRenderer() const { return _images[BACK_GROUND_DISABLED].renderer; }
    Sprite* getFrontCrossDisabledRenderer() const { return _images[FRONT_CROSS_DISABLED].renderer; }

protected:
    // The five images, in the order their sprites are added.
    enum ImageIndex {
        BACK_GROUND,
        BACK_GROUND_SELECTED,
        FRONT_CROSS,
        BACK_GROUND_DISABLED,
        FRONT_CROSS_DISABLED,
        IMAGE_COUNT
    };
    // One of the five images: its sprite, the name and kind loaded last, whether it needs fitting.
    struct Image {
        Sprite* renderer = nullptr;
        TextureResType type = TextureResType::LOCAL;
        std::string fileName;
        bool adaptDirty = true;
    };

    void onSizeChanged() override;
    void initRenderer() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void releaseUpEvent() override;
    void adaptRenderers() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* source) override;

    // Loads the image and marks it for fitting; answers false for an empty name or a repeated load.
    bool loadImage(ImageIndex index, const std::string& name, TextureResType type);
    void setImageVisible(ImageIndex index, bool visible) const;
    void fireCheckBoxEvent(EventType type);

    bool _isSelected = true;
    Ref* _checkBoxEventListener = nullptr;
    EventSelector _checkBoxEventSelector = nullptr;
    EventCallback _checkBoxEventCallback;
    Image _images[IMAGE_COUNT];
};

}  // namespace ui
}  // namespace kite
