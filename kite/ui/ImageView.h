#pragma once

#include "kite/ui/Widget.h"

#include <string>

namespace kite::ui {

class Scale9Sprite;

// Shows one image (a file or a sprite frame), stretched to the widget's size or at its own size,
// optionally nine-sliced.
class ImageView : public Widget {
public:
    static ImageView* create();
    // An image view showing the image.
    static ImageView* create(const std::string& imageFileName, TextureResType type = TextureResType::LOCAL);

    ImageView();
    ~ImageView() override;

    std::string getDescription() const override;
    bool init() override;
    virtual bool init(const std::string& imageFileName, TextureResType type);

    // Loading the name already shown, of the same kind, does nothing.
    void loadTexture(const std::string& fileName, TextureResType type = TextureResType::LOCAL);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }

    void setSizeFollowsRenderer(bool follows) override;
    Node* getRendererNode() override;
    Size getRendererSize() const override { return _imageTextureSize; }

protected:
    void onSizeChanged() override;
    void initRenderer() override;
    void adaptRenderers() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* source) override;

    bool _scale9Enabled = false;
    bool _prevIgnoreSize = true;
    Rect _capInsets;
    Scale9Sprite* _imageRenderer = nullptr;
    std::string _textureFile;
    TextureResType _imageTexType = TextureResType::LOCAL;
    Size _imageTextureSize;
    bool _imageRendererAdaptDirty = true;
};

}  // namespace kite::ui
