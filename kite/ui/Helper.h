#pragma once

#include <string>

namespace kite::ui {

class Widget;

// Searches over widget trees and a UTF-8 cutter.
class Helper {
public:
    // The first widget named name, depth first in pre-order from the root (the root first). Only
    // widget children are searched: a subtree under a plain node, and protected children, are not.
    static Widget* seekWidgetByName(Widget* root, const std::string& name);
    // The same walk comparing action tags.
    static Widget* seekActionWidgetByActionTag(Widget* root, int tag);
    // length characters of text from character start; empty for an invalid UTF-8 text or a start
    // past its end.
    static std::string getSubStringOfUTF8String(
        const std::string& text, std::string::size_type start, std::string::size_type length);
};

}  // namespace kite::ui
