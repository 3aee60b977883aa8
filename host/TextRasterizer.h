#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// System-font text as the device's text drawing gives it: fontconfig finds the font, FreeType draws it.
struct TextStyle {
    // A font file, or a family name (a folder and an extension are ignored); unknown names, and fonts
    // that cannot be used at fontSize (a bitmap-only face without that size), fall back to the
    // default sans-serif font.
    std::string fontName;
    // Pixels.
    int fontSize = 0;
    // Pixels; 0 leaves that side free. The width wraps lines at word boundaries.
    float boxWidth = 0.0f;
    float boxHeight = 0.0f;
    // High nibble vertical (1 top, 2 bottom, 3 centre), low nibble horizontal (1 left, 2 right,
    // 3 centre).
    int alignment = 0x11;
    uint8_t fill[3] = { 255, 255, 255 };
    bool stroke = false;
    uint8_t strokeColor[3] = { 0, 0, 0 };
    // Pixels.
    float strokeSize = 0.0f;
};

struct TextBitmap {
    int width = 0;
    int height = 0;
    // width x height RGBA pixels with premultiplied alpha, top row first.
    std::vector<uint8_t> rgba;
};

class TextRasterizer {
public:
    // Neither side of a bitmap grows past this many pixels.
    static constexpr int kMaxBitmapSide = 4096;

    // The file fontName names: itself when it is a readable file, else the best fontconfig match of its
    // bare name when that family exists, else the default sans-serif font; empty when there is none.
    static std::string resolveFontFile(const std::string& fontName);

    // The width and height of the text's lines as render lays them out for the style's font, size and
    // box width (without the box, the stroke or the bitmap's cap), without drawing them. False, with
    // the outputs untouched, when render would draw nothing for want of a text or a font.
    static bool measure(const char* utf8, const TextStyle& style, int& width, int& height);

    // The width and height of the bitmap render draws for the text, from the same layout, without
    // drawing it. False, with the outputs untouched, when render would draw nothing.
    static bool bitmapSize(const char* utf8, const TextStyle& style, int& width, int& height);

    // Draws UTF-8 text ("\n" breaks lines) into a bitmap as large as the box and the measured text on
    // each axis (plus the stroke on every side), at most kMaxBitmapSide a side: text past it is cut. False, with out
    // untouched, for a null or empty text, no usable font or a size of 0 or less. A glyph larger than the
    // bitmap is drawn only where it shows, so no font size costs more memory than the bitmap.
    static bool render(const char* utf8, const TextStyle& style, TextBitmap& out);
};

}  // namespace host
