#pragma once

namespace kite {

class Label;

// The three passes that lay out an atlas label's UTF-16 text (called from Label::alignText):
// placing the letters line by line from the top, wrapping lines wider than the wrap width, and
// aligning each line in the label's width. Each answers whether it did its work.
class LabelTextLayout {
public:
    static bool createStringSprites(Label* label);
    static bool multilineText(Label* label);
    static bool alignText(Label* label);
};

}  // namespace kite
