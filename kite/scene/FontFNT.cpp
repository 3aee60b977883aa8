#include "kite/scene/FontFNT.h"

#include "kite/render/Texture2D.h"
#include "kite/render/TextureCache.h"
#include "kite/scene/BMFontConfiguration.h"
#include "kite/scene/Director.h"
#include "kite/scene/FontAtlas.h"

#include <new>

namespace kite {

namespace {

Texture2D* pageTexture(const BMFontConfiguration& configuration)
{
    return Director::getInstance()->getTextureCache()->addImage(configuration.getAtlasName());
}

}  // namespace

FontFNT* FontFNT::create(const std::string& fntFilePath, const Vec2& imageOffset)
{
    BMFontConfiguration* configuration = FNTConfigLoadFile(fntFilePath);
    if (!configuration || configuration->getAtlasName().empty() || !pageTexture(*configuration))
        return nullptr;
    auto* font = new (std::nothrow) FontFNT(configuration, imageOffset * (1.0f / Texture2D::getContentScaleFactor()));
    if (font)
        font->autorelease();
    return font;
}

FontFNT::FontFNT(BMFontConfiguration* configuration, const Vec2& imageOffset)
    : _configuration(configuration), _imageOffset(imageOffset)
{
    _configuration->retain();
}

FontFNT::~FontFNT()
{
    _configuration->release();
}

FontAtlas* FontFNT::createFontAtlas()
{
    auto* atlas = new (std::nothrow) FontAtlas(*this);
    if (!atlas)
        return nullptr;
    const std::vector<const BMFontDef*> defs = _configuration->getFontDefs();
    const std::set<uint32_t>* characterSet = _configuration->getCharacterSet();
    Texture2D* page = pageTexture(*_configuration);
    if (defs.empty() || !characterSet || characterSet->empty() || _configuration->getCommonHeight() == 0 || !page) {
        atlas->release();
        return nullptr;
    }

    atlas->setCommonLineHeight(static_cast<float>(_configuration->getCommonHeight()));
    const float scale = Texture2D::getContentScaleFactor();
    for (const BMFontDef* def : defs) {
        FontLetterDefinition letter;
        letter.letterCharUTF16 = static_cast<char16_t>(def->charID & 0xFFFF);
        letter.U = def->rect.origin.x / scale + _imageOffset.x;
        letter.V = def->rect.origin.y / scale + _imageOffset.y;
        letter.width = def->rect.size.width / scale;
        letter.height = def->rect.size.height / scale;
        letter.offsetX = def->xOffset;
        letter.offsetY = def->yOffset;
        letter.textureID = 0;
        letter.validDefinition = true;
        letter.xAdvance = def->xAdvance;
        atlas->addLetterDefinition(letter);
    }
    atlas->addTexture(page, 0);
    return atlas;
}

KerningArray FontFNT::getHorizontalKerningForTextUTF16(const std::u16string& text, int32_t& outNumLetters) const
{
    outNumLetters = static_cast<int32_t>(text.size());
    if (text.empty())
        return nullptr;
    KerningArray kernings(new (std::nothrow) int32_t[text.size()]());
    if (kernings) {
        for (size_t i = 1; i < text.size(); ++i)
            kernings[i] = getHorizontalKerningForChars(text[i - 1], text[i]);
    }
    return kernings;
}

int32_t FontFNT::getHorizontalKerningForChars(char16_t firstChar, char16_t secondChar) const
{
    return _configuration->getKerningAmount(firstChar, secondChar);
}

}  // namespace kite
