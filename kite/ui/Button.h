#pragma once

#include "kite/ui/LabelFont.h"
#include "kite/ui/Widget.h"

#include <string>

namespace kite {

class Label;

namespace ui {

class Scale9Sprite;

// The push button: an image per look (normal, pressed, disabled), each a nine-slice sprite, and a
// title drawn over them. Pressing swaps the image, or without a pressed image enlarges the normal
// one (tints it grey when nine-sliced). Its size follows the normal image (or the title, while
// there is no image) unless set from outside, when the images stretch to it.
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
        const std::string& disableImage = "", TextureResType type = TextureResType::LOCAL);

    Button();
    ~Button() override;

    std::string getDescription() const override;
    bool init() override;
    virtual bool init(const std::string& normalImage, const std::string& selectedImage, const std::string& disableImage,
        TextureResType type);

    // ---- Images ----
    void loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
        TextureResType type = TextureResType::LOCAL);
    // Loading the name already loaded for the look, of the same kind, does nothing.
    void loadTextureNormal(const std::string& normal, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& selected, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& disabled, TextureResType type = TextureResType::LOCAL);
    virtual void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    // Insets wider or taller than the look's image are stored as zero in that direction.
    void setCapInsets(const Rect& capInsets);
    void setCapInsetsNormalRenderer(const Rect& capInsets);
    void setCapInsetsPressedRenderer(const Rect& capInsets);
    void setCapInsetsDisabledRenderer(const Rect& capInsets);
    const Rect& getCapInsetsNormalRenderer() const { return _capInsetsNormal; }
    const Rect& getCapInsetsPressedRenderer() const { return _capInsetsPressed; }
    const Rect& getCapInsetsDisabledRenderer() const { return _capInsetsDisabled; }
    void setPressedActionEnabled(bool enabled) { _pressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }
    Scale9Sprite* getNormalRenderer() const { return _buttonNormalRenderer; }
    Scale9Sprite* getPressedRenderer() const { return _buttonClickedRenderer; }
    Scale9Sprite* getDisabledRenderer() const { return _buttonDisableRenderer; }

    // ---- Title ----
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return static_cast<float>(_fontSize); }
    // A file that exists is a TrueType font; any other name a system font.
    void setTitleFontName(const std::string& name);
    const std::string& getTitleFontName() const { return _fontName; }
    Label* getTitleRenderer() const { return _titleRenderer; }

    // The larger of the title's and the normal image's sizes per component.
    virtual Size getNormalSize() const;

    void setSizeFollowsRenderer(bool follows) override;
    Node* getRendererNode() override;
    Size getRendererSize() const override;

protected:
    void onSizeChanged() override;
    void initRenderer() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void adaptRenderers() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* source) override;

    // Loads a look's image; answers false when the name is empty or the name and kind are those
    // loaded already. loaded becomes true once an image did load.
    bool loadLook(Scale9Sprite* renderer, const std::string& name, TextureResType type, std::string& loadedName,
        TextureResType& loadedType, Size& textureSize, bool& loaded);
    // Stores insets cut to the texture size and hands them to the renderer while nine-sliced.
    void setLookCapInsets(Scale9Sprite* renderer, const Rect& capInsets, const Size& textureSize, Rect& stored);
    // Fits a look's image to the content size; answers the image's scale.
    Vec2 fitLook(Scale9Sprite* renderer, const Size& textureSize);
    void updateContentSize();

    Scale9Sprite* _buttonNormalRenderer = nullptr;
    Scale9Sprite* _buttonClickedRenderer = nullptr;
    Scale9Sprite* _buttonDisableRenderer = nullptr;
    Label* _titleRenderer = nullptr;
    float _zoomScale = 0.1f;
    std::string _normalFileName;
    std::string _clickedFileName;
    std::string _disabledFileName;
    bool _prevIgnoreSize = true;
    bool _scale9Enabled = false;
    Rect _capInsetsNormal;
    Rect _capInsetsPressed;
    Rect _capInsetsDisabled;
    TextureResType _normalTexType = TextureResType::LOCAL;
    TextureResType _pressedTexType = TextureResType::LOCAL;
    TextureResType _disabledTexType = TextureResType::LOCAL;
    Size _normalTextureSize;
    Size _pressedTextureSize;
    Size _disabledTextureSize;
    bool _pressedActionEnabled = false;
    float _normalTextureScaleXInSize = 1.0f;
    float _normalTextureScaleYInSize = 1.0f;
    float _pressedTextureScaleXInSize = 1.0f;
    float _pressedTextureScaleYInSize = 1.0f;
    bool _normalTextureLoaded = false;
    bool _pressedTextureLoaded = false;
    bool _disabledTextureLoaded = false;
    bool _normalTextureAdaptDirty = true;
    bool _pressedTextureAdaptDirty = true;
    bool _disabledTextureAdaptDirty = true;
    std::string _fontName = "Thonburi";
    int32_t _fontSize = 10;
    LabelFontType _fontType = LabelFontType::SYSTEM;
};

}  // namespace ui
}  // namespace kite
