/*
 * Parses the brace forms. splitBraceForm checks one "{first,second}" group and cuts it at commas,
 * and the point and size readers call it once each on a fresh vector. RectFromString finds the
 * outer group's bounds itself, splits its content just after the point's closing brace, and hands
 * each half to splitBraceForm.
 */
#include "kite/core/math/BraceForm.h"

#include "kite/core/Utils.h"

namespace kite {

bool splitBraceForm(const std::string& text, std::vector<std::string>& pieces)
{
    if (text.empty())
        return false;
    // Only the first '{' and the first '}' count, so text after the first '}' is ignored:
    // "{1,2}xyz" still splits into "1" and "2".
    const size_t left = text.find('{');
    const size_t right = text.find('}');
    // Failures up to the loop return before anything is appended, leaving pieces as they were.
    if (left == std::string::npos || right == std::string::npos || right < left)
        return false;
    const std::string content = text.substr(left + 1, right - left - 1);
    if (content.empty() || content.find_first_of("{}") != std::string::npos)
        return false;

    size_t pieceCount = 0;
    bool emptyPiece = false;
    size_t start = 0;
    while (true) {
        const size_t comma = content.find(',', start);
        const std::string piece = content.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        emptyPiece = emptyPiece || piece.empty();
        pieces.push_back(piece);
        ++pieceCount;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // Every comma adds a piece, so "{1,2,3}" gives three pieces and "{1,}" an empty second one;
    // both fail, and the clear also drops anything the caller had in the vector.
    if (pieceCount != 2 || emptyPiece) {
        pieces.clear();
        return false;
    }
    return true;
}

Vec2 PointFromString(const std::string& text)
{
    std::vector<std::string> pieces;
    if (!splitBraceForm(text, pieces))
        return Vec2::ZERO;
    return Vec2(static_cast<float>(utils::atof(pieces[0].c_str())), static_cast<float>(utils::atof(pieces[1].c_str())));
}

Size SizeFromString(const std::string& text)
{
    std::vector<std::string> pieces;
    if (!splitBraceForm(text, pieces))
        return Size::ZERO;
    return Size(static_cast<float>(utils::atof(pieces[0].c_str())), static_cast<float>(utils::atof(pieces[1].c_str())));
}

Rect RectFromString(const std::string& text)
{
    if (text.empty())
        return Rect::ZERO;
    const size_t left = text.find('{');
    // The rectangle's own closing brace is the third: the point's and the size's come first.
    size_t right = text.find('}');
    for (int i = 0; i < 2 && right != std::string::npos; ++i)
        right = text.find('}', right + 1);
    if (left == std::string::npos || right == std::string::npos || right < left)
        return Rect::ZERO;

    const std::string content = text.substr(left + 1, right - left - 1);
    const size_t pointEnd = content.find('}');
    if (pointEnd == std::string::npos)
        return Rect::ZERO;
    // Traced on "{{1,2},{3,4}}": content is "{1,2},{3,4}", the point's brace is at 4 and the comma
    // at 5, so "{1,2}" and "{3,4}" are split separately.
    const size_t comma = content.find(',', pointEnd);
    if (comma == std::string::npos)
        return Rect::ZERO;

    std::vector<std::string> point;
    std::vector<std::string> size;
    if (!splitBraceForm(content.substr(0, comma), point) || !splitBraceForm(content.substr(comma + 1), size))
        return Rect::ZERO;
    return Rect(static_cast<float>(utils::atof(point[0].c_str())), static_cast<float>(utils::atof(point[1].c_str())),
        static_cast<float>(utils::atof(size[0].c_str())), static_cast<float>(utils::atof(size[1].c_str())));
}

} // namespace kite
