#pragma once

#include <cstdint>
#include <string>

namespace kite {

class Label;

namespace ui {

// How a text widget's label draws: a system font by name, or a TrueType font file.
enum class LabelFontType : int32_t { SYSTEM = 0, TTF = 1 };

// Gives the label the font of that name: a file that exists is a TrueType font at size, any other
// name a system font (asked to redraw when it was TrueType before; given size too when
// setSystemSize). Answers the kind of font the label now has.
LabelFontType applyLabelFontName(
    Label* label, const std::string& name, int32_t size, LabelFontType current, bool setSystemSize);
// Gives the label's current kind of font the size.
void applyLabelFontSize(Label* label, float size, LabelFontType current);
// A length in points as the whole, non-negative number a label's dimensions take.
inline uint32_t wholePoints(float value)
{
    return value > 0.0f ? static_cast<uint32_t>(value) : 0u;
}

}  // namespace ui
}  // namespace kite
