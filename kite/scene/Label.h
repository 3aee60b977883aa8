#pragma once

#include "kite/core/Types.h"
#include "kite/core/math/Mat4.h"
#include "kite/render/CustomCommand.h"
#include "kite/render/Texture2D.h"
#include "kite/scene/FontAtlas.h"
#include "kite/scene/FontAtlasCache.h"
#include "kite/scene/LabelProtocol.h"
#include "kite/scene/SpriteBatchNode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kite {

class EventListenerCustom;
class Sprite;

// The value 2 is not used; a shadow is a separate switch.
enum class LabelEffect : int32_t {
    NORMAL = 0,
    OUTLINE = 1,
    GLOW = 3,
};

// One position of a laid-out text: the letter's definition (invalid for a newline or a letter the
// font lacks), the top-left of its box and the box size in points, and its quad in its page's atlas.
struct LetterInfo {
    FontLetterDefinition def;
    Vec2 position;
    Size contentSize;
    int32_t atlasIndex = 0;
};

// The text node. A label shows its UTF-8 text in one of four ways: letters from a TrueType, bitmap-font
// or character-map atlas (one quad per letter in a texture atlas per page, drawn by one custom command,
// with outline, glow and shadow), or the whole text rendered by the platform's system font into one
// texture shown by a child sprite, which is where every label starts. Setters only mark the content
// dirty: the text is laid out at the next visit, content-size query or letter request. System-font text
// is drawn only at the next visit (or when its sprite is asked for): a size query measures it.
// Main thread only.
class Label : public SpriteBatchNode, public LabelProtocol {
public:
    enum class LabelType : int32_t {
        TTF = 0,
        BMFONT = 1,
        CHARMAP = 2,
        STRING_TEXTURE = 3,
    };

    // Event whose user data is an atlas whose pages were thrown away; its TTF labels lay out again.
    static const char* const EVENT_FONT_ATLAS_PURGE_TEXTURES;  // "__kt_FontAtlasPurgeTextures"
    // Name a label shows its system-font text in until told otherwise.
    static const char* const DEFAULT_SYSTEM_FONT;  // "Helvetica"

    // An empty system-font label, LEFT and TOP; null when it cannot be made.
    static Label* create();

    explicit Label(FontAtlas* atlas = nullptr, TextHAlignment hAlignment = TextHAlignment::LEFT,
        TextVAlignment vAlignment = TextVAlignment::TOP, bool useDistanceField = false, bool useA8Shader = false);
    ~Label() override;

    std::string getDescription() const override;

    // With a distance field the font is rendered at one size and scaled: the scale asked for is
    // multiplied by the font scale, and the getters divide it out again.
    void setScaleX(float scaleX) override;
    float getScaleX() const override;
    void setScaleY(float scaleY) override;
    float getScaleY() const override;
    void setScale(float scale) override;
    using SpriteBatchNode::setScale;

    // Lays the text out first when it changed.
    const Size& getContentSize() const override;
    Rect getBoundingBox() const override;

    // Letters and system-font sprites are the label's own children: nodes cannot be added this way.
    void addChild(Node* child, int32_t localZOrder, int32_t tag) override;
    using SpriteBatchNode::addChild;
    void sortAllChildren() override;

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void setOpacityModifyRGB(bool isOpacityModifyRGB) override;
    bool isOpacityModifyRGB() const override { return _isOpacityModifyRGB; }
    void updateColor() override;
    void setBlendFunc(const BlendFunc& blendFunc) override;

    // Font kinds: each answers false, and resets the label to its system-font state, when its atlas
    // cannot be made.
    virtual bool setTTFConfig(const TTFConfig& ttfConfig);
    virtual const TTFConfig& getTTFConfig() const { return _fontConfig; }
    virtual bool setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset = Vec2::ZERO);
    virtual bool setCharMap(
        const std::string& charMapFile, int32_t itemWidth, int32_t itemHeight, int32_t startCharMap);
    virtual bool setCharMap(Texture2D* texture, int32_t itemWidth, int32_t itemHeight, int32_t startCharMap);
    virtual bool setCharMap(const std::string& plistFile);

    // System font: a change makes the label drop its atlas and render with the system font at the next
    // layout.
    virtual void setSystemFontName(const std::string& systemFont);
    virtual const std::string& getSystemFontName() const { return _systemFont; }
    virtual void setSystemFontSize(float fontSize);
    virtual float getSystemFontSize() const { return _systemFontSize; }
    virtual void requestSystemFontRefresh() { _systemFontDirty = true; }

    // A text that is not UTF-8 is kept but the laid-out text stays the previous one.
    void setString(const std::string& text) override;
    const std::string& getString() const override { return _originalUTF8String; }

    // Atlas labels read it when they draw (TTF only); system-font labels render again at their next visit.
    virtual void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    // A hard shadow: the blur radius is kept at 0 whatever is asked. The offset is in points.
    virtual void enableShadow(
        const Color4B& shadowColor = Color4B(0, 0, 0, 255), const Size& offset = Size(2, -2), int32_t blurRadius = 0);
    // An outline of outlineSize points (TTF labels get an outlined atlas; system-font labels a stroke);
    // a size below 1 only stores the colour.
    virtual void enableOutline(const Color4B& outlineColor, int32_t outlineSize = -1);
    // TTF labels only: switches to a distance-field atlas drawn with a glow.
    virtual void enableGlow(const Color4B& glowColor);
    virtual void disableEffect();

    // Lays the text out now.
    virtual void updateContent();
    // The letter at a UTF-16 index as a sprite that drives its quad (atlas labels only); null for a
    // newline, a letter the font lacks or an index past the laid-out text.
    virtual Sprite* getLetter(int32_t letterIndex);
    // Used instead of the label's own settings for system-font rendering from now on. Does not lay the
    // text out again by itself.
    virtual void setFontDefinition(const FontDefinition& textDefinition);
    // What system-font text is drawn with: the font definition when one was set, else one made of the
    // label's own settings.
    FontDefinition getFontDefinition() const;
    // Takes over one reference the caller got from the atlas cache.
    virtual void setFontAtlas(FontAtlas* atlas, bool distanceFont = false, bool useA8Shader = false);
    FontAtlas* getFontAtlas() const { return _fontAtlas; }
    // The whole layout of an atlas label.
    virtual bool alignText();
    virtual void updateShaderProgram();

    // width wraps the text (0: no wrapping); height cuts off the lines that do not fit (0: free).
    void setDimensions(uint32_t width, uint32_t height);
    const Size& getDimensions() const { return _labelDimensions; }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    // Wrapping may cut a word that does not fit on a line of its own.
    void setLineBreakWithoutSpace(bool breakWithoutSpace);
    int32_t getStringLength() const { return static_cast<int32_t>(_currentUTF16String.size()); }
    int32_t getStringNumLines() const { return _currNumLines; }
    LabelType getLabelType() const { return _currentLabelType; }
    LabelEffect getLabelEffectType() const { return _currLabelEffect; }
    float getCommonLineHeight() const { return _commonLineHeight; }
    const std::vector<LetterInfo>& getLettersInfo() const { return _lettersInfo; }
    int32_t getLimitShowCount() const { return _limitShowCount; }
    // The sprite showing system-font text (null for atlas labels); the text is drawn first when it
    // changed.
    Sprite* getTextSprite() const;
    Sprite* getShadowSprite() const { return _shadowNode; }

    // Layout steps (see LabelTextLayout.cpp).
    void computeStringNumLines();
    bool computeHorizontalKernings(const std::u16string& text);
    bool recordLetterInfo(const Vec2& point, const FontLetterDefinition& letterDef, int32_t letterIndex);
    bool recordPlaceholderInfo(int32_t letterIndex);
    void updateQuads();

protected:
    friend class LabelTextLayout;

    void reset();
    void updateFont();
    // The content must be laid out (or drawn) again, and any measured size is stale.
    void setContentDirty();
    // The UTF-16 text and its line count from the UTF-8 text.
    void updateText();
    // The content size of system-font text as it will be drawn, without drawing it.
    void measureSystemFontText();
    void createSpriteWithFontDefinition();
    void onDraw(const Mat4& transform, bool transformUpdated);
    void drawShadowWithoutBlur();
    void drawTextSprite(Renderer* renderer, uint32_t parentFlags);
    // The quads of every page with the label's displayed colour.
    void drawAllQuads();
    void onFontAtlasPurged(FontAtlas* atlas);
    // Shared tail of the font-kind setters: the atlas, or a reset and false.
    bool takeAtlas(FontAtlas* atlas, LabelType type);
    void removeSprite(Sprite*& sprite);

    std::string _bmFontPath;
    bool _isOpacityModifyRGB = false;
    bool _contentDirty = false;
    // The content size is that of the dirty system-font text (measured, not yet drawn).
    bool _contentSizeMeasured = false;
    bool _systemFontDirty = false;
    std::string _systemFont;
    float _systemFontSize = 12.0f;
    LabelType _currentLabelType = LabelType::STRING_TEXTURE;
    std::vector<SpriteBatchNode*> _batchNodes;  // children (entry 0 is the label), not retained
    FontAtlas* _fontAtlas = nullptr;  // one reference held
    std::vector<LetterInfo> _lettersInfo;
    TTFConfig _fontConfig;
    Sprite* _textSprite = nullptr;  // child
    FontDefinition _fontDefinition;
    bool _useFontDefinition = false;
    Sprite* _reusedLetter = nullptr;  // retained
    Rect _reusedRect;
    int32_t _limitShowCount = 0;
    float _commonLineHeight = 0.0f;
    bool _lineBreakWithoutSpaces = false;
    KerningArray _horizontalKernings;
    uint32_t _maxLineWidth = 0;
    Size _labelDimensions;
    uint32_t _labelWidth = 0;
    uint32_t _labelHeight = 0;
    TextHAlignment _hAlignment;
    TextVAlignment _vAlignment;
    int32_t _currNumLines = -1;
    std::u16string _currentUTF16String;
    std::string _originalUTF8String;
    float _fontScale = 1.0f;
    bool _useDistanceField;
    bool _useA8Shader;
    LabelEffect _currLabelEffect = LabelEffect::NORMAL;
    Color4B _effectColor { 0, 0, 0, 0 };
    Color4F _effectColorF { 0.0f, 0.0f, 0.0f, 1.0f };
    int32_t _uniformEffectColor = -1;
    int32_t _uniformTextColor = -1;
    CustomCommand _customCommand;
    bool _shadowDirty = false;
    bool _shadowEnabled = false;
    Size _shadowOffset;
    int32_t _shadowBlurRadius = 0;
    Mat4 _shadowTransform;
    Color3B _shadowColor { 0, 0, 0 };
    float _shadowOpacity = 0.0f;
    Sprite* _shadowNode = nullptr;  // child
    int32_t _outlineSize = 0;
    Color4B _textColor { 255, 255, 255, 255 };
    Color4F _textColorF { 1.0f, 1.0f, 1.0f, 1.0f };
    bool _blendFuncDirty = false;
    bool _insideBounds = true;
    EventListenerCustom* _purgeTextureListener = nullptr;
};

}  // namespace kite
