#pragma once

#include "kite/render/CustomCommand.h"
#include "kite/render/GroupCommand.h"
#include "kite/ui/LayoutProtocol.h"
#include "kite/ui/Widget.h"

#include <array>
#include <functional>
#include <string>

namespace kite {

class DrawNode;
class LayerColor;
class LayerGradient;

namespace ui {

class Scale9Sprite;

// The container widget: clips its content to its rectangle (by stencil or scissor), draws a colour,
// gradient or image background, and arranges its widget children on the next visit by its layout
// type (absolute, vertical, horizontal or relative). It is also the container side of focus
// navigation.
class Layout : public Widget, public LayoutProtocol {
public:
    enum class Type : int32_t { ABSOLUTE = 0, VERTICAL = 1, HORIZONTAL = 2, RELATIVE = 3 };
    enum class ClippingType : int32_t { STENCIL = 0, SCISSOR = 1 };
    enum class BackGroundColorType : int32_t { NONE = 0, SOLID = 1, GRADIENT = 2 };

    static Layout* create();

    Layout();
    ~Layout() override;

    std::string getDescription() const override;
    bool init() override;

    // ---- Children: widget children get the layout parameter the layout type needs ----
    void addChild(Node* child) override;
    void addChild(Node* child, int32_t localZOrder) override;
    void addChild(Node* child, int32_t localZOrder, int32_t tag) override;
    void addChild(Node* child, int32_t localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // ---- Clipping ----
    virtual void setClippingEnabled(bool enabled);
    virtual bool isClippingEnabled() const { return _clippingEnabled; }
    void setClippingType(ClippingType type);
    ClippingType getClippingType() const { return _clippingType; }
    // The scissor rectangle in world points, cut by the clipping ancestors' rectangles.
    const Rect& getClippingRect();

    // ---- Layout ----
    virtual void setLayoutType(Type type);
    virtual Type getLayoutType() const { return _layoutType; }
    // Runs the layout manager when something changed since the last pass.
    void doLayout() override;
    LayoutManager* createLayoutManager() override;
    Size getLayoutContentSize() const override { return getContentSize(); }
    const Vector<Node*>& getLayoutElements() const override { return getChildren(); }
    // The next visit arranges the children again.
    void requestDoLayout() { _layoutDirty = true; }

    // ---- Background ----
    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return _backGroundColorType; }
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return _backGroundColor; }
    void setBackGroundColor(const Color3B& start, const Color3B& end);
    const Color3B& getBackGroundStartColor() const { return _backGroundStartColor; }
    const Color3B& getBackGroundEndColor() const { return _backGroundEndColor; }
    void setBackGroundColorOpacity(uint8_t opacity);
    uint8_t getBackGroundColorOpacity() const { return _backGroundColorOpacity; }
    void setBackGroundColorVector(const Vec2& vector);
    const Vec2& getBackGroundColorVector() const { return _backGroundColorVector; }
    void setBackGroundImage(const std::string& fileName, TextureResType type = TextureResType::LOCAL);
    void setBackGroundImageScale9Enabled(bool enabled);
    bool isBackGroundImageScale9Enabled() const { return _backGroundImageScale9Enabled; }
    void setBackGroundImageCapInsets(const Rect& capInsets);
    const Rect& getBackGroundImageCapInsets() const { return _backGroundImageCapInsets; }
    void setBackGroundImageColor(const Color3B& color);
    void setBackGroundImageOpacity(uint8_t opacity);
    const Size& getBackGroundImageTextureSize() const { return _backGroundImageTextureSize; }
    // The background renderers (null while absent).
    LayerColor* getBackGroundColorLayer() const { return _colorLayer; }
    LayerGradient* getBackGroundGradientLayer() const { return _gradientLayer; }
    Scale9Sprite* getBackGroundImageRenderer() const { return _backGroundImage; }

    // ---- Focus ----
    void setLoopFocus(bool loop) { _loopFocus = loop; }
    bool isLoopFocus() const { return _loopFocus; }
    void setPassFocusToChild(bool pass) { _passFocusToChildEnabled = pass; }
    bool isPassFocusToChild() const { return _passFocusToChildEnabled; }
    Widget* findNextFocusedWidget(FocusDirection direction, Widget* current) override;

    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* source) override;

    // The child's layout parameter of the kind the layout type needs, made when missing.
    void supplyLayoutParameter(Widget* child);

    // Clipping.
    void stencilClippingVisit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    void scissorClippingVisit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    void setStencilClippingSize();
    // The stencil draw node exists exactly while stencil clipping is enabled.
    void createClippingStencil();
    void releaseClippingStencil();
    // The stencil node enters and exits with the layout.
    void setClippingStencilRunning(bool running);
    void onBeforeVisitStencil();
    void onAfterDrawStencil();
    void onAfterVisitStencil();
    void onBeforeVisitScissor();
    void onAfterVisitScissor();
    // The nearest layout ancestor that clips, looked up afresh each time.
    Layout* findClippingParent() const;

    // Background.
    void addBackGroundImageRenderer();
    void loadBackGroundImage();
    void placeBackGroundImage();

    // Focus navigation (see LayoutFocus.cpp).
    int indexOfNearestChild(FocusDirection direction, Widget* base);
    int indexOfFarthestChild(FocusDirection direction, Widget* base);
    Widget* passFocusToChild(FocusDirection direction, Widget* current);
    Widget* focusNextChild(FocusDirection direction, Widget* current);
    Widget* focusPreviousChild(FocusDirection direction, Widget* current);
    Widget* focusAlongChildren(FocusDirection direction, Widget* current, bool forward);
    // Takes the focus up to the widget rule with this layout as the current widget.
    Widget* focusUpFrom(FocusDirection direction);
    // A focus-enabled candidate takes the focus; another one becomes the search's current widget.
    Widget* takeCandidate(Widget* candidate, FocusDirection direction, Widget* current, bool& searchOn);
    bool hasFocusEnabledWidgetChild() const;
    Widget* childWidgetAtOrAfter(int index) const;
    void choosePassFocusRule(FocusDirection direction);

    std::function<int(FocusDirection, Widget*)> _passFocusToChildCallback;
    bool _backGroundImageScale9Enabled = false;
    Scale9Sprite* _backGroundImage = nullptr;
    std::string _backGroundImageFileName;
    Rect _backGroundImageCapInsets;
    BackGroundColorType _backGroundColorType = BackGroundColorType::NONE;
    TextureResType _backGroundImageTextureType = TextureResType::LOCAL;
    Size _backGroundImageTextureSize;
    Color3B _backGroundImageColor = Color3B::WHITE;
    uint8_t _backGroundImageOpacity = 255;
    LayerColor* _colorLayer = nullptr;
    LayerGradient* _gradientLayer = nullptr;
    Color3B _backGroundColor = Color3B::WHITE;
    Color3B _backGroundStartColor = Color3B::WHITE;
    Color3B _backGroundEndColor = Color3B::WHITE;
    Vec2 _backGroundColorVector { 0.0f, -1.0f };
    uint8_t _backGroundColorOpacity = 255;
    bool _clippingEnabled = false;
    Type _layoutType = Type::ABSOLUTE;
    ClippingType _clippingType = ClippingType::STENCIL;
    DrawNode* _clippingStencil = nullptr;
    Rect _clippingRect;

    // GL state saved by the stencil pass and put back after it.
    bool _stencilTestWasEnabled = false;
    int32_t _savedStencilWriteMask = -1;
    int32_t _savedStencilFunc = 0x0207;  // GL_ALWAYS
    int32_t _savedStencilRef = 0;
    int32_t _savedStencilValueMask = -1;
    int32_t _savedStencilFail = 0x1E00;  // GL_KEEP
    int32_t _savedStencilPassDepthFail = 0x1E00;
    int32_t _savedStencilPassDepthPass = 0x1E00;
    bool _savedDepthWriteMask = true;
    uint32_t _stencilLayerMask = 0;

    // The scissor box in force before this layout's scissor pass.
    bool _scissorWasEnabled = false;
    std::array<int32_t, 4> _savedScissorBox {};

    GroupCommand _groupCommand;
    CustomCommand _beforeVisitStencilCommand;
    CustomCommand _afterDrawStencilCommand;
    CustomCommand _afterVisitStencilCommand;
    CustomCommand _beforeVisitScissorCommand;
    CustomCommand _afterVisitScissorCommand;

    bool _layoutDirty = true;
    bool _touchIntercepted = false;
    bool _loopFocus = false;
    bool _passFocusToChildEnabled = true;
    bool _focusPassing = false;

    friend class Widget;
};

}  // namespace ui
}  // namespace kite
