#pragma once

#include "kite/editor/LayoutReader.h"

namespace kite::editor {

// Reads scroll views: the panel keys, then the inner container's size, the direction and bouncing.
class ScrollViewReader : public LayoutReader {
public:
    static ScrollViewReader* getInstance() { return readerInstance<ScrollViewReader>(); }
    static Ref* createInstance() { return getInstance(); }

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options) override;
};

// Reads list views: the scroll-view keys, then the list's own direction, gravity and item margin.
class ListViewReader : public ScrollViewReader {
public:
    static ListViewReader* getInstance() { return readerInstance<ListViewReader>(); }
    static Ref* createInstance() { return getInstance(); }

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options) override;
};

// Reads page views, which have only the panel keys.
class PageViewReader : public LayoutReader {
public:
    static PageViewReader* getInstance() { return readerInstance<PageViewReader>(); }
    static Ref* createInstance() { return getInstance(); }
};

}  // namespace kite::editor
