/*
 * Applies the JSON form of scroll and list view options. Each reader runs its parent's step first,
 * so the panel keys come before the scroll keys, and the scroll keys before the list keys. Readers
 * stop quietly when the widget is not of their kind.
 */
#include "kite/editor/ScrollViewReader.h"

#include "kite/editor/ReaderValues.h"
#include "kite/ui/ListView.h"
#include "kite/ui/ScrollView.h"

namespace kite::editor {

namespace {

// One registration per reader, each under its class name.
const ReaderRegistration<ScrollViewReader> scrollViewRegistration("ScrollViewReader");
const ReaderRegistration<ListViewReader> listViewRegistration("ListViewReader");
const ReaderRegistration<PageViewReader> pageViewRegistration("PageViewReader");

// "direction" is stored as a number; one that names no direction gives the fallback.
ui::ScrollView::Direction directionOf(const rapidjson::Value& options, float fallback)
{
    // Values that are non-finite or beyond int range become -1 and so take the fallback; a stored
    // 2.5 is cut to 2.
    const int direction = integerOf(json().getFloatValue(options, "direction", fallback), -1);
    if (direction < 0 || direction > static_cast<int>(ui::ScrollView::Direction::BOTH))
        return static_cast<ui::ScrollView::Direction>(static_cast<int>(fallback));
    return static_cast<ui::ScrollView::Direction>(direction);
}

}  // namespace

void ScrollViewReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    LayoutReader::setPropsFromJsonDictionary(widget, options);
    auto* scrollView = dynamic_cast<ui::ScrollView*>(widget);
    if (!scrollView)
        return;
    scrollView->setInnerContainerSize(Size(
        json().getFloatValue(options, "innerWidth", 200.0f), json().getFloatValue(options, "innerHeight", 200.0f)));
    // A missing or invalid "direction" gives direction 1 here.
    scrollView->setDirection(directionOf(options, 1.0f));
    scrollView->setBounceEnabled(json().getBooleanValue(options, "bounceEnable", false));
    // The colour keys are applied once more, after the scroll keys.
    setColorPropsFromJsonDictionary(widget, options);
}

void ListViewReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    // The scroll view step has already set a direction with fallback 1. The call below overrides
    // it with the list's own fallback of 2, so the list's value is the one that stays.
    ScrollViewReader::setPropsFromJsonDictionary(widget, options);
    auto* listView = dynamic_cast<ui::ListView*>(widget);
    if (!listView)
        return;
    listView->setDirection(directionOf(options, 2.0f));
    // A missing "gravity" gives 3.
    listView->setGravity(static_cast<ui::ListView::Gravity>(json().getIntValue(options, "gravity", 3)));
    listView->setItemsMargin(json().getFloatValue(options, "itemMargin", 0.0f));
}

}  // namespace kite::editor
