/*
 * Keeps a Label's layout lazy and draws it. Setters only call setContentDirty; getContentSize,
 * getTextSprite and visit then lay out or measure on demand. updateContent rebuilds an atlas label
 * through alignText, or renders system-font text into a new child sprite. visit works out the
 * hard-shadow transform and then either visits the text and shadow sprites or queues a custom
 * command. That command's onDraw draws every page's quads, first in the shadow colour and then
 * normally. Colour and opacity changes go to the quads and to both child sprites.
 */
#include "kite/scene/Label.h"

#include "kite/core/Utils.h"
#include "kite/render/GLProgram.h"
#include "kite/render/GLStateCache.h"
#include "kite/render/Renderer.h"
#include "kite/render/TextureAtlas.h"
#include "kite/scene/Director.h"
#include "kite/scene/Sprite.h"
#include "kite/scene/UnicodeUtils.h"

#include <new>

namespace kite {

// ---- Content ----

void Label::setContentDirty()
{
    // The measured size is forgotten too, so the next size query measures the new text again.
    _contentDirty = true;
    _contentSizeMeasured = false;
}

void Label::updateText()
{
    std::u16string utf16;
    // When conversion fails the previous UTF-16 text stays, and the line count is recomputed from
    // it.
    if (StringUtils::UTF8ToUTF16(_originalUTF8String, utf16))
        _currentUTF16String = utf16;
    computeStringNumLines();
}

void Label::updateContent()
{
    // A system-font change still waiting would otherwise lay the text out once more at the next visit.
    if (_systemFontDirty)
        updateFont();
    updateText();
    if (_fontAtlas)
        computeHorizontalKernings(_currentUTF16String);
    // Old sprites are always dropped: system-font text gets a fresh sprite, and atlas labels use
    // none.
    if (_textSprite)
        removeSprite(_textSprite);
    if (_shadowNode)
        removeSprite(_shadowNode);

    if (_fontAtlas) {
        alignText();
    } else {
        // Kept so that drawTextSprite can later compare its fill colour with the current text
        // colour.
        _fontDefinition = getFontDefinition();
        createSpriteWithFontDefinition();
    }
    _contentDirty = false;
}

FontDefinition Label::getFontDefinition() const
{
    // A definition that was set is returned unchanged; otherwise the stored one is the base and
    // the label's own settings overwrite it.
    FontDefinition definition = _fontDefinition;
    if (_useFontDefinition)
        return definition;
    definition._fontName = _systemFont;
    // Truncated, so 12.7 becomes 12.
    definition._fontSize = utils::truncatedToInt(_systemFontSize);
    definition._alignment = _hAlignment;
    definition._vertAlignment = _vAlignment;
    definition._dimensions = Size(static_cast<float>(_labelWidth), static_cast<float>(_labelHeight));
    definition._fontFillColor = Color3B(_textColor.r, _textColor.g, _textColor.b);
    // The shadow is never baked into the texture; drawTextSprite shows it as a separate sprite.
    definition._shadow._shadowEnabled = false;
    // OUTLINE with size 3 gives a 3-point stroke in the effect colour; size 0 gives no stroke.
    const bool stroke = _currLabelEffect == LabelEffect::OUTLINE && _outlineSize >= 1;
    definition._stroke._strokeEnabled = stroke;
    if (stroke) {
        definition._stroke._strokeSize = static_cast<float>(_outlineSize);
        definition._stroke._strokeColor = Color3B(_effectColor.r, _effectColor.g, _effectColor.b);
    }
    return definition;
}

void Label::measureSystemFontText()
{
    // Measured once while dirty; setContentDirty clears the flag so a newer text is measured
    // again.
    if (_contentSizeMeasured)
        return;
    updateText();
    // This uses the same definition updateContent will draw with, so the size matches the later
    // sprite.
    setContentSize(Texture2D::getStringSize(_originalUTF8String.c_str(), getFontDefinition()));
    _contentSizeMeasured = true;
}

void Label::createSpriteWithFontDefinition()
{
    // The type switches even when the texture cannot be allocated, which leaves no sprite.
    _currentLabelType = LabelType::STRING_TEXTURE;
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture)
        return;
    texture->initWithString(_originalUTF8String.c_str(), _fontDefinition);
    _textSprite = Sprite::createWithTexture(texture);
    texture->release();
    if (!_textSprite)
        return;
    // The anchor at the origin puts the sprite's bottom-left on the label's origin, which matches
    // the content size.
    _textSprite->setAnchorPoint(Vec2::ZERO);
    setContentSize(_textSprite->getContentSize());
    // A blend function is passed on only when one was set on the label.
    if (_blendFuncDirty)
        _textSprite->setBlendFunc(_blendFunc);
    Node::addChild(_textSprite, 0, _textSprite->getName());
    // The new sprite takes the label's inherited colour and opacity straight away.
    _textSprite->updateDisplayedColor(_displayedColor);
    _textSprite->updateDisplayedOpacity(_displayedOpacity);
}

const Size& Label::getContentSize() const
{
    // Laid out on demand: callers may ask for the size of a text set this frame. System-font text is
    // only measured here: it is drawn once, at the next visit, however often it changes before that.
    auto* self = const_cast<Label*>(this);
    // const_cast lets a const getter lay out lazily.
    if (_systemFontDirty)
        self->updateFont();
    if (_contentDirty) {
        if (_fontAtlas)
            self->updateContent();
        else
            self->measureSystemFontText();
    }
    return SpriteBatchNode::getContentSize();
}

Sprite* Label::getTextSprite() const
{
    // Unlike getContentSize, this draws system-font text instead of only measuring it.
    if (_systemFontDirty || _contentDirty)
        const_cast<Label*>(this)->updateContent();
    return _textSprite;
}

Rect Label::getBoundingBox() const
{
    // The content size is brought up to date before the box is built from it.
    getContentSize();
    return SpriteBatchNode::getBoundingBox();
}

// ---- Visiting and drawing ----

void Label::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    // An empty text draws nothing and is not laid out.
    if (!_visible || _originalUTF8String.empty() || !isVisitableByVisitingCamera())
        return;
    if (_systemFontDirty)
        updateFont();
    if (_contentDirty)
        updateContent();

    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    // Only hard shadows have this transform, and it is recomputed only when the shadow or the
    // label's transform or size changed.
    if (_shadowEnabled && _shadowBlurRadius < 1
        && (_shadowDirty || (flags & (FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY)))) {
        // The shadow's transform: the label's, moved by the shadow offset.
        _position.x += _shadowOffset.width;
        _position.y += _shadowOffset.height;
        // Marked dirty so transform() uses the moved position; marked again below so the next
        // transform uses the real one.
        _transformDirty = _inverseDirty = true;
        _shadowTransform = transform(parentTransform);
        _position.x -= _shadowOffset.width;
        _position.y -= _shadowOffset.height;
        _transformDirty = _inverseDirty = true;
        _shadowDirty = false;
    }

    Director* director = Director::getInstance();
    director->pushModelView(_modelViewTransform);
    if (_textSprite)
        drawTextSprite(renderer, flags);
    else
        draw(renderer, _modelViewTransform, flags);
    director->popMatrix(Director::MatrixStackType::MODELVIEW);
}

void Label::drawTextSprite(Renderer* renderer, uint32_t parentFlags)
{
    // A text colour set since the text was drawn; a font definition brings its own fill.
    if (!_useFontDefinition && _fontDefinition._fontFillColor != Color3B(_textColor.r, _textColor.g, _textColor.b))
        updateContent();
    if (!_textSprite)
        return;
    // The shadow sprite is made at the first draw and shares the text texture. Its opacity is
    // shadow opacity times displayed opacity: 0.5 × 200 gives 100.
    if (_shadowEnabled && !_shadowNode) {
        _shadowNode = Sprite::createWithTexture(_textSprite->getTexture());
        if (_shadowNode) {
            if (_blendFuncDirty)
                _shadowNode->setBlendFunc(_blendFunc);
            _shadowNode->setAnchorPoint(Vec2::ZERO);
            _shadowNode->setColor(_shadowColor);
            _shadowNode->setOpacity(static_cast<uint8_t>(_shadowOpacity * _displayedOpacity));
            _shadowNode->setPosition(_shadowOffset.width, _shadowOffset.height);
            Node::addChild(_shadowNode, 0, _shadowNode->getName());
        }
    }
    // The shadow is visited first, so it lies beneath the text.
    if (_shadowNode)
        _shadowNode->visit(renderer, _modelViewTransform, parentFlags);
    _textSprite->visit(renderer, _modelViewTransform, parentFlags);
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    const bool transformUpdated = (flags & FLAGS_TRANSFORM_DIRTY) != 0;
    // Visibility is checked again only when the transform changed; otherwise the last result
    // stands.
    if (transformUpdated)
        _insideBounds = renderer->checkVisibility(transform, _contentSize);
    if (!_insideBounds)
        return;
    _customCommand.init(_globalZOrder);
    // The transform is captured by value because the command runs later, when the renderer
    // processes it.
    _customCommand.func = [this, transform, transformUpdated]() { onDraw(transform, transformUpdated); };
    renderer->addCommand(&_customCommand);
}

void Label::onDraw(const Mat4& transform, bool /*transformUpdated*/)
{
    // A label with only its own atlas and no quads has nothing to draw.
    if (_batchNodes.size() == 1 && (!_textureAtlas || _textureAtlas->getTotalQuads() == 0))
        return;
    GLProgram* program = getGLProgram();
    if (!program)
        return;
    program->use();
    GL::blendFunc(_blendFunc.src, _blendFunc.dst);
    // Only TTF shaders take the text and effect colour uniforms.
    if (_currentLabelType == LabelType::TTF) {
        program->setUniformVec4(_uniformTextColor, _textColorF.r, _textColorF.g, _textColorF.b, _textColorF.a);
        if (_currLabelEffect == LabelEffect::OUTLINE || _currLabelEffect == LabelEffect::GLOW)
            program->setUniformVec4(
                _uniformEffectColor, _effectColorF.r, _effectColorF.g, _effectColorF.b, _effectColorF.a);
    }
    // The shadow pass comes first so the letters cover it.
    if (_shadowEnabled && _shadowBlurRadius < 1)
        drawShadowWithoutBlur();
    program->uploadBuiltinUniforms(transform);
    drawAllQuads();
}

void Label::drawAllQuads()
{
    // Letter sprites someone asked for (tag 0 and up) move their quads first.
    for (Node* child : _children) {
        if (child->getTag() >= 0)
            child->updateTransform();
    }
    for (SpriteBatchNode* batch : _batchNodes)
        batch->getTextureAtlas()->drawQuads();
}

void Label::drawShadowWithoutBlur()
{
    // The shadow colour and opacity replace the label's for one pass and are restored afterwards.
    // Shadow opacity 0.5 with displayed 255 gives 127.
    const Color3B realColor = _realColor;
    const uint8_t displayedOpacity = _displayedOpacity;
    _displayedOpacity = static_cast<uint8_t>(_shadowOpacity * _displayedOpacity);
    setColor(_shadowColor);
    getGLProgram()->uploadBuiltinUniforms(_shadowTransform);
    drawAllQuads();
    _displayedOpacity = displayedOpacity;
    setColor(realColor);
}

// ---- Colour ----

void Label::updateColor()
{
    if (!_textureAtlas)
        return;
    // One colour goes on every quad of every page.
    const Color4B color = quadColor(_displayedColor, _displayedOpacity, _isOpacityModifyRGB);
    for (SpriteBatchNode* batch : _batchNodes) {
        TextureAtlas* atlas = batch->getTextureAtlas();
        if (!atlas)
            continue;
        TexturedQuad* quads = atlas->getQuads();
        for (int64_t i = 0; i < atlas->getTotalQuads(); ++i) {
            TexturedQuad quad = quads[i];
            quad.tl.color = quad.bl.color = quad.tr.color = quad.br.color = color;
            atlas->updateQuad(quad, i);
        }
    }
}

void Label::updateDisplayedColor(const Color3B& parentColor)
{
    // Parent and own colour multiply: a parent 128 with own 255 gives 128.
    _displayedColor.r = static_cast<uint8_t>(parentColor.r * _realColor.r / 255);
    _displayedColor.g = static_cast<uint8_t>(parentColor.g * _realColor.g / 255);
    _displayedColor.b = static_cast<uint8_t>(parentColor.b * _realColor.b / 255);
    updateColor();
    if (_textSprite)
        _textSprite->updateDisplayedColor(_displayedColor);
    if (_shadowNode)
        _shadowNode->updateDisplayedColor(_displayedColor);
}

void Label::updateDisplayedOpacity(uint8_t parentOpacity)
{
    // Real 200 under a parent 128 gives 100.
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    updateColor();
    if (_textSprite)
        _textSprite->updateDisplayedOpacity(_displayedOpacity);
    if (_shadowNode)
        _shadowNode->updateDisplayedOpacity(_displayedOpacity);
}

}  // namespace kite
