/*
 * Lays out an atlas label's UTF-16 text as positioned letter records and turns them into quads,
 * with one batch node per atlas page. Label::alignText drives the order: prepare the glyphs, add
 * batch nodes for new pages, place letters with createStringSprites, and rewrap with multilineText
 * and place again when the text is wider than the wrap width. It then shifts lines with
 * LabelTextLayout::alignText, refreshes letter sprites handed out by getLetter and rebuilds the
 * quads. The passes share the label's _lettersInfo, indexed by UTF-16 position, and
 * _limitShowCount, the number of positions placed so far.
 */
#include "kite/scene/LabelTextLayout.h"

#include "kite/core/Log.h"
#include "kite/render/TextureAtlas.h"
#include "kite/scene/Label.h"
#include "kite/scene/Sprite.h"
#include "kite/scene/UnicodeUtils.h"

#include <algorithm>

namespace kite {

namespace {

float contentScale()
{
    return Texture2D::getContentScaleFactor();
}

void append(std::vector<char16_t>& to, const std::vector<char16_t>& codes)
{
    to.insert(to.end(), codes.begin(), codes.end());
}

bool isHighSurrogate(char16_t code)
{
    return code >= 0xD800 && code <= 0xDBFF;
}

bool isLowSurrogate(char16_t code)
{
    return code >= 0xDC00 && code <= 0xDFFF;
}

// Names a letter the font lacks by its code point. A surrogate pair is one letter, named once at its
// first half.
void warnMissingLetter(const std::u16string& text, size_t index)
{
    const char16_t code = text[index];
    if (isLowSurrogate(code) && index > 0 && isHighSurrogate(text[index - 1]))
        return;
    char32_t codePoint = code;
    if (isHighSurrogate(code) && index + 1 < text.size() && isLowSurrogate(text[index + 1]))
        codePoint = 0x10000 + ((static_cast<char32_t>(code) - 0xD800) << 10) + (text[index + 1] - 0xDC00);
    log("WARNING: can't find letter definition in font file for letter: U+%04X", static_cast<unsigned>(codePoint));
}

}  // namespace

// ---- The label's layout operations ----

void Label::computeStringNumLines()
{
    // Counts newlines in all but the last code unit, plus one: "a\nb" gives 2 and "a\n" gives 1.
    // Text of length 0 or 1 gives its length, so a lone "\n" counts as one line.
    const size_t length = _currentUTF16String.size();
    if (length <= 1) {
        _currNumLines = static_cast<int32_t>(length);
        return;
    }
    // A final newline adds no line.
    _currNumLines
        = 1 + static_cast<int32_t>(std::count(_currentUTF16String.begin(), _currentUTF16String.end() - 1, u'\n'));
}

bool Label::computeHorizontalKernings(const std::u16string& text)
{
    _horizontalKernings.reset();
    int32_t letterCount = 0;
    // The new array is indexed by UTF-16 position in text, and a null result gives false;
    // letterCount is an out value that is not used here.
    _horizontalKernings = _fontAtlas->getFont()->getHorizontalKerningForTextUTF16(text, letterCount);
    return _horizontalKernings != nullptr;
}

bool Label::recordLetterInfo(const Vec2& point, const FontLetterDefinition& letterDef, int32_t letterIndex)
{
    // Grows the record array to reach letterIndex but never shrinks it, so records past
    // _limitShowCount may hold an earlier text's letters. _limitShowCount rises by one per call,
    // so when a pass records every index in order it ends at the last index plus one.
    if (static_cast<size_t>(letterIndex) >= _lettersInfo.size())
        _lettersInfo.resize(static_cast<size_t>(letterIndex) + 1);
    LetterInfo& info = _lettersInfo[static_cast<size_t>(letterIndex)];
    info.def = letterDef;
    info.position = point;
    info.contentSize = Size(letterDef.width, letterDef.height);
    ++_limitShowCount;
    // The caller moves the pen only when this returns true.
    return letterDef.validDefinition;
}

bool Label::recordPlaceholderInfo(int32_t letterIndex)
{
    if (static_cast<size_t>(letterIndex) >= _lettersInfo.size())
        _lettersInfo.resize(static_cast<size_t>(letterIndex) + 1);
    // A placeholder keeps its old position and size. Only its invalid definition matters: it keeps
    // the record out of the quads and out of getLetter.
    _lettersInfo[static_cast<size_t>(letterIndex)].def.validDefinition = false;
    ++_limitShowCount;
    return false;
}

bool Label::alignText()
{
    // Returns false with nothing redrawn when there is no atlas or no text.
    if (!_fontAtlas || _currentUTF16String.empty())
        return false;
    // Old quads are removed first because updateQuads only appends at the end of each page's
    // atlas.
    for (SpriteBatchNode* batch : _batchNodes)
        batch->getTextureAtlas()->removeAllQuads();
    _fontAtlas->prepareLetterDefinitions(_currentUTF16String);

    // One batch node per page; page 0 is the label's own atlas.
    for (auto page = static_cast<int32_t>(_batchNodes.size());
         page < static_cast<int32_t>(_fontAtlas->getTextures().size()); ++page) {
        SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(_fontAtlas->getTexture(page));
        // If a batch node can't be made the loop stops; letters on pages without a node are
        // skipped by updateQuads and getLetter.
        if (!batch)
            break;
        batch->setAnchorPoint(Vec2(0.0f, 1.0f));
        batch->setPosition(Vec2::ZERO);
        Node::addChild(batch, 0, batch->getName());
        _batchNodes.push_back(batch);
    }

    LabelTextLayout::createStringSprites(this);
    // The string is rewrapped only when a wrap width is set and the first placement came out
    // wider. The rewritten string then needs a second placement, since letter indexes and the line
    // count changed.
    if (_maxLineWidth > 0 && _contentSize.width > static_cast<float>(_maxLineWidth)
        && LabelTextLayout::multilineText(this))
        LabelTextLayout::createStringSprites(this);
    // Other cases skip the shift: left alignment needs none, and a single line with no fixed width
    // sets the content width from itself.
    if (_labelWidth > 0 || (_currNumLines > 1 && _hAlignment != TextHAlignment::LEFT))
        LabelTextLayout::alignText(this);

    // Letter sprites handed out earlier follow their letters; those past the text go.
    const auto length = static_cast<int32_t>(_currentUTF16String.size());
    std::vector<Sprite*> stale;
    std::vector<Sprite*> letters;
    for (Node* child : _children) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        // Only sprite children with a tag of zero or above, the tags getLetter gives, are handled.
        if (!sprite || child->getTag() < 0)
            continue;
        (child->getTag() >= length ? stale : letters).push_back(sprite);
    }
    for (Sprite* sprite : stale)
        SpriteBatchNode::removeChild(sprite, true);
    for (Sprite* sprite : letters) {
        // A kept sprite takes its letter's page and rect anew, since the same index may now hold
        // another letter.
        const FontLetterDefinition& def = _lettersInfo[static_cast<size_t>(sprite->getTag())].def;
        if (Texture2D* page = _fontAtlas->getTexture(def.textureID))
            sprite->setTexture(page);
        sprite->setTextureRect(Rect(def.U, def.V, def.width, def.height));
    }

    // Quads are rebuilt last, once positions are final, and updateColor then runs over them.
    updateQuads();
    updateColor();
    return true;
}

void Label::updateQuads()
{
    // Each valid letter becomes one quad appended to its page's atlas through the single reused
    // sprite. Newlines, missing letters and pages without a batch node get none.
    for (int32_t i = 0; i < _limitShowCount; ++i) {
        LetterInfo& info = _lettersInfo[static_cast<size_t>(i)];
        if (!info.def.validDefinition || info.def.textureID < 0
            || static_cast<size_t>(info.def.textureID) >= _batchNodes.size())
            continue;
        SpriteBatchNode* batch = _batchNodes[static_cast<size_t>(info.def.textureID)];
        _reusedRect = Rect(info.def.U, info.def.V, info.def.width, info.def.height);
        _reusedLetter->setBatchNode(batch);
        _reusedLetter->setTextureRect(_reusedRect, false, _reusedRect.size);
        _reusedLetter->setPosition(info.position);
        // The quad's slot is the atlas size before insertion; getLetter later hands this slot to
        // addSpriteWithoutQuad.
        info.atlasIndex = static_cast<int32_t>(batch->getTextureAtlas()->getTotalQuads());
        batch->insertQuadFromSprite(_reusedLetter, info.atlasIndex);
    }
}

Sprite* Label::getLetter(int32_t letterIndex)
{
    // No letter sprites exist for a label drawn as one texture or whose system-font state is
    // dirty. Dirty content is rebuilt first so indexes match the current text.
    if (_systemFontDirty || _currentLabelType == LabelType::STRING_TEXTURE)
        return nullptr;
    if (_contentDirty)
        updateContent();
    // With _textSprite set the text is a single sprite with no letters; the index must fall within
    // the placed letters.
    if (_textSprite || letterIndex < 0 || letterIndex >= _limitShowCount)
        return nullptr;
    const LetterInfo& info = _lettersInfo[static_cast<size_t>(letterIndex)];
    if (!info.def.validDefinition)
        return nullptr;
    // A sprite already made for this index is found by its tag and returned again.
    if (auto* existing = dynamic_cast<Sprite*>(getChildByTag(letterIndex)))
        return existing;

    const size_t page = static_cast<size_t>(info.def.textureID);
    if (page >= _batchNodes.size())
        return nullptr;
    Sprite* letter = Sprite::createWithTextureRect(
        _fontAtlas->getTexture(info.def.textureID), Rect(info.def.U, info.def.V, info.def.width, info.def.height));
    if (!letter)
        return nullptr;
    letter->setBatchNode(_batchNodes[page]);
    // info.position marks the top-left of the letter box; the sprite is placed at the box centre.
    letter->setPosition(info.position.x + info.def.width / 2, info.position.y - info.def.height / 2);
    letter->setOpacity(_realOpacity);
    // The sprite takes over the quad that updateQuads already put at atlasIndex. It is tagged with
    // letterIndex so later calls and Label::alignText can find it.
    _batchNodes[page]->addSpriteWithoutQuad(letter, info.atlasIndex, letterIndex);
    return letter;
}

// ---- The passes ----

bool LabelTextLayout::createStringSprites(Label* label)
{
    // Restarts the count so records go to indexes 0 upward; empty text returns false.
    label->_limitShowCount = 0;
    const std::u16string& text = label->_currentUTF16String;
    if (text.empty())
        return false;

    const float scale = contentScale();
    const float lineHeight = label->_commonLineHeight;
    const float totalHeight = lineHeight * static_cast<float>(label->_currNumLines);
    float usedHeight = totalHeight;
    float penY = totalHeight;
    // With a fixed height, only whole lines that fit in the box are used, and the pen starts from
    // the vertical alignment. For example, lineHeight 20 over 5 lines is 100; a box of 50 at scale
    // 1 keeps 2 lines (usedHeight 40), and penY starts at 40 for BOTTOM, 45 for CENTER and 50 for
    // TOP. Without a box, penY starts at the top of all lines.
    if (label->_labelHeight > 0) {
        const float boxHeight = scale * static_cast<float>(label->_labelHeight);
        if (totalHeight > boxHeight && lineHeight > 0.0f)
            usedHeight = lineHeight * static_cast<float>(static_cast<int32_t>(boxHeight / lineHeight));
        switch (label->_vAlignment) {
        case TextVAlignment::BOTTOM:
            penY = usedHeight;
            break;
        case TextVAlignment::CENTER:
            penY = (boxHeight + usedHeight) / 2;
            break;
        case TextVAlignment::TOP:
            penY = boxHeight;
            break;
        }
    }

    FontAtlas* atlas = label->_fontAtlas;
    FontLetterDefinition def;
    bool lastFound = false;
    int32_t penX = 0;
    int32_t longestLine = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        lastFound = atlas->getLetterDefinitionForChar(c, def);
        // A failed lookup uses -1 for the offsets and advance; its record comes back invalid, so
        // the pen does not move for it.
        const int32_t offsetX = lastFound ? static_cast<int32_t>(def.offsetX) : -1;
        const int32_t offsetY = lastFound ? static_cast<int32_t>(def.offsetY) : -1;
        const int32_t advance = lastFound ? def.xAdvance : -1;

        if (c == u'\n') {
            label->recordPlaceholderInfo(static_cast<int32_t>(i));
            penY -= lineHeight;
            // Lines past the box are not laid out at all.
            if (penY < lineHeight)
                break;
            penX = 0;
            continue;
        }
        // Kerning and the pen run in pixels; positions are divided by the content scale to give
        // points.
        const int32_t kerning = label->_horizontalKernings ? label->_horizontalKernings[i] : 0;
        const Vec2 position(static_cast<float>(penX + offsetX + kerning) / scale, (penY - offsetY) / scale);
        // Only a found letter moves the pen by kerning plus advance and can widen longestLine; a
        // missing letter takes no room.
        if (label->recordLetterInfo(position, def, static_cast<int32_t>(i))) {
            penX += kerning + advance;
            longestLine = std::max(longestLine, penX);
        } else if (!atlas->isLetterLargerThanPage(c)) {
            // A letter too large for a page was named by the atlas, once.
            warnMissingLetter(text, i);
        }
    }

    // The last letter's image may reach past its advance; a failed last lookup has no image to count.
    if (lastFound) {
        // If the last letter's scaled width exceeds its advance, longestLine grows by the
        // difference: longestLine 100, advance 10 and width 14 at scale 1 give 104.
        const float lastWidth = scale * def.width;
        if (static_cast<float>(def.xAdvance) < lastWidth)
            longestLine = static_cast<int32_t>(static_cast<float>(longestLine - def.xAdvance) + lastWidth);
    }
    // The content height is the box when one is set, otherwise the height of the laid-out lines;
    // both are turned into points.
    const float height = label->_labelHeight > 0 ? scale * static_cast<float>(label->_labelHeight) : usedHeight;
    label->setContentSize(Size(static_cast<float>(longestLine) / scale, height / scale));
    return true;
}

bool LabelTextLayout::multilineText(Label* label)
{
    // Rewraps by rewriting the string with '\n' where lines pass _maxLineWidth, measured in the
    // label's x scale from the letter positions of the previous placement. Only the first
    // _limitShowCount code units are read, so the new string holds just the placed part.
    const int32_t limit = label->_limitShowCount;
    const std::u16string& text = label->_currentUTF16String;
    const std::vector<LetterInfo>& letters = label->_lettersInfo;
    const float scaleX = label->getScaleX();
    const auto lineWidth = static_cast<float>(label->_maxLineWidth);
    const bool breakInWords = label->_lineBreakWithoutSpaces;

    std::vector<char16_t> output;
    std::vector<char16_t> word;
    // word is the pending run of letters and output holds committed text. startOfWord and
    // startOfLine are scaled x positions, with -1 meaning unset, and the two flags mean those
    // starts are already set.
    bool isStartOfWord = false;
    bool isStartOfLine = false;
    float startOfWord = -1.0f;
    float startOfLine = -1.0f;
    // Commits word as the end of a line and clears every start, so the next letter opens a new
    // line.
    const auto endLine = [&]() {
        append(output, word);
        word.clear();
        isStartOfWord = isStartOfLine = false;
        startOfWord = startOfLine = -1.0f;
    };

    int32_t k = 0;
    while (k < limit) {
        // Newlines end the word and the line; letters the font lacks are dropped.
        while (k < limit && !letters[static_cast<size_t>(k)].def.validDefinition) {
            if (text[static_cast<size_t>(k)] == u'\n') {
                StringUtils::trimUTF16Vector(word);
                word.push_back(u'\n');
                endLine();
            }
            ++k;
        }
        if (k >= limit)
            break;

        const char16_t c = text[static_cast<size_t>(k)];
        const LetterInfo& info = letters[static_cast<size_t>(k)];
        // The first letter of a word or line sets its start x; a line starts where its first word
        // starts.
        if (!isStartOfWord)
            startOfWord = scaleX * info.position.x;
        if (!isStartOfLine)
            startOfLine = startOfWord;

        // A space ends the word and commits it together with the space; the line's start stays.
        if (StringUtils::isUnicodeSpace(c)) {
            word.push_back(c);
            append(output, word);
            word.clear();
            isStartOfWord = false;
            isStartOfLine = true;
            startOfWord = -1.0f;
        } else if (!word.empty() && !StringUtils::isCJKUnicode(c) && StringUtils::isCJKUnicode(word.back())) {
            append(output, word);
            word.assign(1, c);
            isStartOfWord = false;
            isStartOfLine = true;
            startOfWord = -1.0f;
        } else if (scaleX * (info.position.x + info.contentSize.width) - startOfLine <= lineWidth) {
            word.push_back(c);
            isStartOfWord = isStartOfLine = true;
        } else if (!breakInWords && !StringUtils::isCJKUnicode(c)) {
            // The whole word moves to the next line.
            word.push_back(c);
            // Committed text with content gets a trailing '\n' and the word moves down; text of
            // spaces only is cleared and the word stays. Clearing startOfLine makes the next
            // letter measure the line from this word's start.
            if (StringUtils::getIndexOfLastNotChar16(output, u' ') != -1) {
                StringUtils::trimUTF16Vector(output);
                if (!output.empty())
                    output.push_back(u'\n');
            } else {
                output.clear();
            }
            isStartOfLine = false;
            isStartOfWord = true;
            startOfLine = -1.0f;
        } else {
            // The line breaks here, inside the word or between CJK letters.
            StringUtils::trimUTF16Vector(word);
            // When word is empty, as for a letter wider than the whole line at its start, c goes
            // on this line so k advances. Otherwise c would reach this branch again with the same
            // start and loop forever.
            const bool consumed = word.empty();
            if (consumed)
                word.push_back(c);
            word.push_back(u'\n');
            endLine();
            if (!consumed)
                continue;  // c starts the next line
        }
        ++k;
    }
    append(output, word);

    // Kernings are recomputed because they are indexed by UTF-16 position, which the rewrite
    // shifts; the caller then places the new string again.
    label->_currentUTF16String.assign(output.begin(), output.end());
    label->computeStringNumLines();
    label->computeHorizontalKernings(label->_currentUTF16String);
    return true;
}

bool LabelTextLayout::alignText(Label* label)
{
    // The content widens to _labelWidth but never narrows, and lines are aligned within the
    // resulting width.
    const Size content = label->_contentSize;
    if (static_cast<float>(label->_labelWidth) > content.width)
        label->setContentSize(Size(static_cast<float>(label->_labelWidth), content.height));
    const float width = label->_contentSize.width;

    const std::u16string& text = label->_currentUTF16String;
    std::vector<LetterInfo>& letters = label->_lettersInfo;
    const int32_t limit = label->_limitShowCount;
    int32_t lineNumber = 0;
    int32_t lineStart = 0;
    int32_t count = 0;
    for (int32_t i = 0; i <= limit; ++i) {
        // The end of the laid-out text ends the last line, whether or not the text went on.
        const char16_t c = i < limit && static_cast<size_t>(i) < text.size() ? text[static_cast<size_t>(i)] : 0;
        if (c != u'\n' && c != 0) {
            ++count;
            continue;
        }
        // Each earlier line had count letters plus one newline record, so a line starts at
        // lineStart + lineNumber: in "ab\ncd" the second line starts at index 3.
        const int32_t first = lineStart + lineNumber;
        // The line's right edge comes from its last record; when that record is invalid, such as a
        // missing letter, the line is not shifted.
        if (count > 0 && letters[static_cast<size_t>(first + count - 1)].def.validDefinition) {
            const LetterInfo& last = letters[static_cast<size_t>(first + count - 1)];
            const float lineRight = last.position.x + last.contentSize.width;
            float shift = 0.0f;
            // RIGHT moves the edge to width and CENTER moves it half the gap: width 100 and an
            // edge at 60 give shifts of 40 and 20.
            if (label->_hAlignment == TextHAlignment::RIGHT)
                shift = width - lineRight;
            else if (label->_hAlignment == TextHAlignment::CENTER)
                shift = width / 2 - lineRight / 2;
            if (shift != 0.0f) {
                for (int32_t j = 0; j < count; ++j)
                    letters[static_cast<size_t>(first + j)].position.x += shift;
            }
        }
        ++lineNumber;
        lineStart += count;
        count = 0;
    }
    return true;
}

}  // namespace kite
