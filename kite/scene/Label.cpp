/*
 * Draws text as a sprite batch node from a font atlas taken from FontAtlasCache: a TTF font, a
 * bitmap font or a char map. Without an atlas, it tracks a system font name and size instead. Each
 * atlas setter goes through takeAtlas, where a null atlas resets the label, and then setFontAtlas.
 * setFontAtlas swaps the atlas reference, drops the batch nodes of later pages, points the quad
 * atlas at page 0 and readies the shared letter sprite. updateShaderProgram then picks a program
 * from the effect and the distance-field and A8 flags. Text and layout setters only store values
 * and mark the content dirty. Distance-field labels fold a font scale into the node scale, and the
 * scale accessors hide it. An atlas purge event makes the label drop its letters and lay out
 * again.
 */
#include "kite/scene/Label.h"

#include "kite/core/EventCustom.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/core/EventListenerCustom.h"
#include "kite/core/Log.h"
#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramState.h"
#include "kite/render/TextureAtlas.h"
#include "kite/scene/Sprite.h"
#include "kite/scene/UnicodeUtils.h"

#include <cstdio>
#include <new>

namespace kite {

// This is the name of the custom event the constructor listens for; its user data is the purged
// FontAtlas.
const char* const Label::EVENT_FONT_ATLAS_PURGE_TEXTURES = "__kt_FontAtlasPurgeTextures";
const char* const Label::DEFAULT_SYSTEM_FONT = "Helvetica";

namespace {

// Capacity of the label's own quad atlas when an atlas font is first set.
constexpr int64_t kLabelQuadCapacity = 30;

Color4F toColor4F(const Color4B& color)
{
    // Each 0..255 channel is divided by 255, so 128 becomes about 0.502.
    return Color4F(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

}  // namespace

Label* Label::create()
{
    auto* label = new (std::nothrow) Label();
    if (label)
        label->autorelease();
    return label;
}

Label::Label(
    FontAtlas* atlas, TextHAlignment hAlignment, TextVAlignment vAlignment, bool useDistanceField, bool useA8Shader)
    : _fontAtlas(atlas), _hAlignment(hAlignment), _vAlignment(vAlignment), _useDistanceField(useDistanceField),
      _useA8Shader(useA8Shader)
{
    // The label is anchored at its centre.
    setAnchorPoint(Vec2(0.5f, 0.5f));
    reset();
    // The listener is registered with scene-graph priority against this node, and it passes the
    // event's user data to onFontAtlasPurged.
    _purgeTextureListener = EventListenerCustom::create(EVENT_FONT_ATLAS_PURGE_TEXTURES,
        [this](EventCustom* event) { onFontAtlasPurged(static_cast<FontAtlas*>(event->getUserData())); });
    if (_eventDispatcher)
        _eventDispatcher->addEventListenerWithSceneGraphPriority(_purgeTextureListener, this);
}

Label::~Label()
{
    // Each atlas the label takes holds a cache reference, and that reference is handed back here.
    FontAtlasCache::releaseFontAtlas(_fontAtlas);
    if (_reusedLetter)
        _reusedLetter->release();
}

void Label::reset()
{
    // The system font goes back to its defaults: a size measured with another is stale.
    _contentSizeMeasured = false;
    _fontConfig = TTFConfig();
    _systemFontDirty = false;
    _systemFont = DEFAULT_SYSTEM_FONT;
    _systemFontSize = 12.0f;
    // The label itself is the batch node for the first atlas page.
    _batchNodes.assign(1, this);
    if (_fontAtlas) {
        FontAtlasCache::releaseFontAtlas(_fontAtlas);
        _fontAtlas = nullptr;
    }
    _currentLabelType = LabelType::STRING_TEXTURE;
    _currLabelEffect = LabelEffect::NORMAL;
    _shadowBlurRadius = 0;
    // The batch node's removal, so no letter sprite is left pointing at the label's atlas.
    SpriteBatchNode::removeAllChildrenWithCleanup(true);
    _textSprite = nullptr;
    _shadowNode = nullptr;
    if (_reusedLetter) {
        _reusedLetter->release();
        _reusedLetter = nullptr;
    }
    _textColor = Color4B(255, 255, 255, 255);
    _textColorF = Color4F(1.0f, 1.0f, 1.0f, 1.0f);
    setColor(Color3B::WHITE);
    _shadowEnabled = false;
    _blendFuncDirty = false;
}

std::string Label::getDescription() const
{
    std::string utf8;
    StringUtils::UTF16ToUTF8(_currentUTF16String, utf8);
    char tag[64];
    // The tag is formatted into a 64-byte buffer, which snprintf truncates if needed. A label with
    // tag 3 showing Hi gives <Label | Tag = 3, Label = 'Hi'>.
    std::snprintf(tag, sizeof(tag), "<Label | Tag = %d, Label = '", getTag());
    return tag + utf8 + "'>";
}

// ---- Font kinds ----

bool Label::takeAtlas(FontAtlas* atlas, LabelType type)
{
    // A font that cannot be loaded leaves the label with no atlas and its defaults restored, not
    // the previous font.
    if (!atlas) {
        reset();
        return false;
    }
    _currentLabelType = type;
    return true;
}

bool Label::setTTFConfig(const TTFConfig& ttfConfig)
{
    // A distance-field label is scaled by its size over the atlas's: a size of 0 or less would scale it
    // away and divide by zero when it lays out. Such a configuration leaves the label as it was.
    if (ttfConfig.distanceFieldEnabled && ttfConfig.outlineSize < 1 && ttfConfig.fontSize <= 0) {
        log("Label: a distance-field font needs a size above 0, not %d (font \"%s\")", ttfConfig.fontSize,
            ttfConfig.fontFilePath.c_str());
        return false;
    }
    // The cache lookup returns a referenced atlas, which setFontAtlas either keeps or hands back.
    FontAtlas* atlas = FontAtlasCache::getFontAtlasTTF(ttfConfig);
    if (!takeAtlas(atlas, LabelType::TTF))
        return false;
    _systemFontDirty = false;
    // setFontAtlas leaves the shader choice to this method for TTF labels, so the flags it sets
    // here are used by the updateShaderProgram calls below.
    setFontAtlas(atlas, ttfConfig.distanceFieldEnabled, true);
    _fontConfig = ttfConfig;
    if (_fontConfig.outlineSize < 1) {
        _currLabelEffect = LabelEffect::NORMAL;
        updateShaderProgram();
        if (ttfConfig.distanceFieldEnabled) {
            // Example: a font size twice the cache's distance-field size, at a content scale of 1,
            // gives a font scale of 2.
            _fontScale = static_cast<float>(ttfConfig.fontSize) / FontAtlasCache::DistanceFieldFontSize
                * Texture2D::getContentScaleFactor();
            Node::setScale(_fontScale);
        }
    } else {
        // An outlined TTF never uses a distance field, even if the configuration asked for one.
        _fontConfig.distanceFieldEnabled = false;
        _useDistanceField = false;
        _useA8Shader = false;
        _currLabelEffect = LabelEffect::OUTLINE;
        updateShaderProgram();
    }
    return true;
}

bool Label::setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset)
{
    FontAtlas* atlas = FontAtlasCache::getFontAtlasFNT(bmfontFilePath, imageOffset);
    if (!takeAtlas(atlas, LabelType::BMFONT))
        return false;
    _bmFontPath = bmfontFilePath;
    setFontAtlas(atlas);
    return true;
}

bool Label::setCharMap(const std::string& charMapFile, int32_t itemWidth, int32_t itemHeight, int32_t startCharMap)
{
    FontAtlas* atlas = FontAtlasCache::getFontAtlasCharMap(charMapFile, itemWidth, itemHeight, startCharMap);
    if (!takeAtlas(atlas, LabelType::CHARMAP))
        return false;
    setFontAtlas(atlas);
    return true;
}

bool Label::setCharMap(Texture2D* texture, int32_t itemWidth, int32_t itemHeight, int32_t startCharMap)
{
    FontAtlas* atlas = FontAtlasCache::getFontAtlasCharMap(texture, itemWidth, itemHeight, startCharMap);
    if (!takeAtlas(atlas, LabelType::CHARMAP))
        return false;
    setFontAtlas(atlas);
    return true;
}

bool Label::setCharMap(const std::string& plistFile)
{
    FontAtlas* atlas = FontAtlasCache::getFontAtlasCharMap(plistFile);
    if (!takeAtlas(atlas, LabelType::CHARMAP))
        return false;
    setFontAtlas(atlas);
    return true;
}

void Label::setFontAtlas(FontAtlas* atlas, bool distanceFont, bool useA8Shader)
{
    // This early return keeps the label holding exactly one reference to its atlas.
    if (atlas == _fontAtlas) {
        // The caller's extra reference goes straight back.
        FontAtlasCache::releaseFontAtlas(atlas);
        return;
    }
    FontAtlasCache::releaseFontAtlas(_fontAtlas);
    _fontAtlas = atlas;
    // The batch nodes of the pages after the first hold the old atlas's pictures.
    for (size_t page = 1; page < _batchNodes.size(); ++page)
        SpriteBatchNode::removeChild(_batchNodes[page], true);
    _batchNodes.assign(1, this);
    if (!_fontAtlas)
        return;

    // On the first atlas the batch node is initialised around page 0. After that, only the texture
    // is swapped.
    if (_textureAtlas)
        _textureAtlas->setTexture(_fontAtlas->getTexture(0));
    else
        SpriteBatchNode::initWithTexture(_fontAtlas->getTexture(0), kLabelQuadCapacity);
    // A single retained sprite is made once and kept, because _reusedLetter is released only in
    // reset and the destructor.
    if (!_reusedLetter) {
        _reusedLetter = Sprite::create();
        _reusedLetter->setOpacityModifyRGB(_isOpacityModifyRGB);
        _reusedLetter->retain();
        _reusedLetter->setAnchorPoint(Vec2(0.0f, 1.0f));
    }
    _reusedLetter->setBatchNode(this);
    _commonLineHeight = _fontAtlas->getCommonLineHeight();
    setContentDirty();
    _useDistanceField = distanceFont;
    _useA8Shader = useA8Shader;
    // TTF labels get their effect and shader from setTTFConfig after this returns.
    if (_currentLabelType != LabelType::TTF) {
        _currLabelEffect = LabelEffect::NORMAL;
        updateShaderProgram();
    }
}

void Label::updateShaderProgram()
{
    const char* program = nullptr;
    switch (_currLabelEffect) {
    case LabelEffect::NORMAL:
        if (_useDistanceField)
            program = GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_NORMAL;
        else if (_useA8Shader)
            program = GLProgram::SHADER_NAME_LABEL_NORMAL;
        else
            program = GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR;
        break;
    case LabelEffect::OUTLINE:
        program = GLProgram::SHADER_NAME_LABEL_OUTLINE;
        break;
    case LabelEffect::GLOW:
        // A glow without a distance field chooses no program, so the current program state stays.
        // Only the text-colour uniform is looked up again.
        if (_useDistanceField)
            program = GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_GLOW;
        break;
    default:
        // An unrecognised effect changes neither the program nor the uniform locations.
        return;
    }
    if (program) {
        setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(program));
        if (_currLabelEffect != LabelEffect::NORMAL)
            _uniformEffectColor = getGLProgram()->getUniformLocation("u_effectColor");
    }
    if (GLProgram* current = getGLProgram())
        _uniformTextColor = current->getUniformLocation("u_textColor");
}

// ---- System font ----

void Label::setSystemFontName(const std::string& systemFont)
{
    // Setting the same name again leaves the dirty flag unchanged.
    if (systemFont == _systemFont)
        return;
    _systemFont = systemFont;
    _systemFontDirty = true;
}

void Label::setSystemFontSize(float fontSize)
{
    if (fontSize == _systemFontSize)
        return;
    _systemFontSize = fontSize;
    _systemFontDirty = true;
}

void Label::setFontDefinition(const FontDefinition& textDefinition)
{
    _fontDefinition = textDefinition;
    // A shadow in the definition is applied through enableShadow and cleared in the stored copy,
    // so the stored definition never carries it.
    if (textDefinition._shadow._shadowEnabled) {
        _fontDefinition._shadow._shadowEnabled = false;
        // The opacity is taken as 0..1 and becomes the colour's alpha, so 0.5 gives 127.
        enableShadow(Color4B(0, 0, 0, static_cast<uint8_t>(textDefinition._shadow._shadowOpacity * 255)),
            textDefinition._shadow._shadowOffset, static_cast<int32_t>(textDefinition._shadow._shadowBlur));
    }
    _useFontDefinition = true;
    _contentSizeMeasured = false;
}

void Label::updateFont()
{
    // Dropping the atlas sends the label back to the system font.
    if (_fontAtlas) {
        _batchNodes.assign(1, this);
        FontAtlasCache::releaseFontAtlas(_fontAtlas);
        _fontAtlas = nullptr;
    }
    setContentDirty();
    _systemFontDirty = false;
}

// ---- Text and layout settings ----

void Label::setString(const std::string& text)
{
    // The same text returns early, before any conversion is attempted again.
    if (text == _originalUTF8String)
        return;
    _originalUTF8String = text;
    setContentDirty();
    std::u16string utf16;
    // If the conversion fails, the UTF-16 text stays as it was while the UTF-8 text is updated.
    if (StringUtils::UTF8ToUTF16(text, utf16))
        _currentUTF16String = utf16;
}

void Label::setDimensions(uint32_t width, uint32_t height)
{
    if (width == _labelWidth && height == _labelHeight)
        return;
    _labelWidth = width;
    _labelHeight = height;
    _labelDimensions = Size(static_cast<float>(width), static_cast<float>(height));
    // The width also becomes the line width that text wraps at.
    _maxLineWidth = width;
    setContentDirty();
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    if (hAlignment == _hAlignment && vAlignment == _vAlignment)
        return;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    setContentDirty();
}

void Label::setLineBreakWithoutSpace(bool breakWithoutSpace)
{
    if (breakWithoutSpace == _lineBreakWithoutSpaces)
        return;
    _lineBreakWithoutSpaces = breakWithoutSpace;
    setContentDirty();
}

// ---- Colours and effects ----

void Label::setTextColor(const Color4B& color)
{
    _textColor = color;
    _textColorF = toColor4F(color);
}

void Label::enableShadow(const Color4B& shadowColor, const Size& offset, int32_t /*blurRadius*/)
{
    _shadowDirty = true;
    _shadowEnabled = true;
    _shadowColor = Color3B(shadowColor.r, shadowColor.g, shadowColor.b);
    // The colour's alpha becomes the shadow opacity, so 255 gives 1.
    _shadowOpacity = shadowColor.a / 255.0f;
    const float scale = Texture2D::getContentScaleFactor();
    // The offset is scaled by the content scale factor, so (2, -2) at a factor of 2 becomes (4,
    // -4).
    _shadowOffset = Size(offset.width * scale, offset.height * scale);
    // Only hard shadows are drawn.
    _shadowBlurRadius = 0;
    // If the shadow sprites already exist they are updated now; otherwise only the dirty flag
    // records the change.
    if (_textSprite && _shadowNode) {
        _shadowNode->setColor(_shadowColor);
        _shadowNode->setOpacity(static_cast<uint8_t>(_shadowOpacity * _displayedOpacity));
        _shadowNode->setPosition(_shadowOffset.width, _shadowOffset.height);
    }
}

void Label::enableOutline(const Color4B& outlineColor, int32_t outlineSize)
{
    _effectColor = outlineColor;
    _effectColorF = toColor4F(outlineColor);
    // The colour is stored even when the size is below 1, but then the effect is left unchanged.
    if (outlineSize < 1)
        return;
    _outlineSize = outlineSize;
    // A TTF atlas is rebuilt only when the outline size changes. setTTFConfig's outline branch
    // also switches the distance field off.
    if (_currentLabelType == LabelType::TTF && _fontConfig.outlineSize != outlineSize) {
        TTFConfig config = _fontConfig;
        config.outlineSize = outlineSize;
        setTTFConfig(config);
        updateShaderProgram();
    }
    _currLabelEffect = LabelEffect::OUTLINE;
    setContentDirty();
}

void Label::enableGlow(const Color4B& glowColor)
{
    if (_currentLabelType != LabelType::TTF)
        return;
    // Glow needs a distance-field TTF, so the font is rebuilt with one and no outline. That
    // rebuild sets the effect to normal, so glow is set after it.
    if (!_fontConfig.distanceFieldEnabled) {
        TTFConfig config = _fontConfig;
        config.outlineSize = 0;
        config.distanceFieldEnabled = true;
        setTTFConfig(config);
        setContentDirty();
    }
    _currLabelEffect = LabelEffect::GLOW;
    _effectColor = glowColor;
    _effectColorF = toColor4F(glowColor);
    updateShaderProgram();
}

void Label::disableEffect()
{
    if (_currLabelEffect == LabelEffect::OUTLINE) {
        // Rebuilding with no outline returns setTTFConfig to its normal branch. The distance field
        // stays off, because the outline branch had cleared it in _fontConfig.
        _fontConfig.outlineSize = 0;
        setTTFConfig(_fontConfig);
    }
    _currLabelEffect = LabelEffect::NORMAL;
    updateShaderProgram();
    setContentDirty();
    _shadowEnabled = false;
    if (_shadowNode)
        removeSprite(_shadowNode);
}

void Label::removeSprite(Sprite*& sprite)
{
    // Taking the pointer by reference lets the caller's member be nulled along with the removal.
    Node::removeChild(sprite, true);
    sprite = nullptr;
}

void Label::setBlendFunc(const BlendFunc& blendFunc)
{
    SpriteBatchNode::setBlendFunc(blendFunc);
    _blendFuncDirty = true;
    if (_textSprite)
        _textSprite->setBlendFunc(blendFunc);
    if (_shadowNode)
        _shadowNode->setBlendFunc(blendFunc);
}

void Label::setOpacityModifyRGB(bool isOpacityModifyRGB)
{
    if (isOpacityModifyRGB == _isOpacityModifyRGB)
        return;
    _isOpacityModifyRGB = isOpacityModifyRGB;
    updateColor();
}

// ---- Scale ----

void Label::setScaleX(float scaleX)
{
    // With a distance field, the stored scale includes the font scale. With a font scale of 0.5,
    // setScaleX(2) stores 1 and getScaleX returns 2.
    SpriteBatchNode::setScaleX(_useDistanceField ? scaleX * _fontScale : scaleX);
}

float Label::getScaleX() const
{
    return _useDistanceField ? _scaleX / _fontScale : _scaleX;
}

void Label::setScaleY(float scaleY)
{
    SpriteBatchNode::setScaleY(_useDistanceField ? scaleY * _fontScale : scaleY);
}

float Label::getScaleY() const
{
    return _useDistanceField ? _scaleY / _fontScale : _scaleY;
}

void Label::setScale(float scale)
{
    SpriteBatchNode::setScale(_useDistanceField ? scale * _fontScale : scale);
}

// ---- Children ----

void Label::addChild(Node* /*child*/, int32_t /*localZOrder*/, int32_t /*tag*/) { }

void Label::sortAllChildren() { }

void Label::onFontAtlasPurged(FontAtlas* atlas)
{
    // Only TTF labels built on the purged atlas respond to the purge.
    if (!_fontAtlas || atlas != _fontAtlas || _currentLabelType != LabelType::TTF)
        return;
    // The batch node's removal, so no letter sprite is left pointing at the label's atlas.
    SpriteBatchNode::removeAllChildrenWithCleanup(true);
    _textSprite = nullptr;
    _shadowNode = nullptr;
    _batchNodes.assign(1, this);
    // Dirty content is rebuilt in full; otherwise the existing layout is only realigned.
    if (_contentDirty)
        updateContent();
    else
        alignText();
}

}  // namespace kite
