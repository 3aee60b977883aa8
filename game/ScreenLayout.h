#pragma once

namespace kite::ui {
class Widget;
}

// A screen's widget tree from its layout file, and the widgets the screen binds in it. A missing file
// or widget is reported (naming the file) and comes back null, so the screen skips that binding
// instead of failing.
class ScreenLayout {
public:
    // The root widget of the layout (autoreleased), or null.
    static kite::ui::Widget* load(const char* layoutPath);
    // The widget of the name in the tree (depth first), or null.
    static kite::ui::Widget* find(kite::ui::Widget* root, const char* name, const char* layoutPath);
};
