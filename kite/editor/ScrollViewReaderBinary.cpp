// The packed tree form of the scroll and list view readers: the panel's form, then each kind's own
// names in a further pass over the options node.

#include "kite/editor/ScrollViewReader.h"
#include "kite/ui/ListView.h"
#include "kite/ui/ScrollView.h"

namespace kite::editor {

namespace {

// A number that names no direction is left out, as in the JSON form.
void setDirectionFromBinary(ui::ScrollView* view, const BinaryProperty& property)
{
    const int direction = property.integer();
    if (direction >= 0 && direction <= static_cast<int>(ui::ScrollView::Direction::BOTH))
        view->setDirection(static_cast<ui::ScrollView::Direction>(direction));
}

}  // namespace

void ScrollViewReader::setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options)
{
    LayoutReader::setPropsFromBinary(widget, loader, options);
    auto* scrollView = dynamic_cast<ui::ScrollView*>(widget);
    if (!scrollView)
        return;
    // A side the node does not give keeps the inner container's current length.
    Size inner = scrollView->getInnerContainerSize();
    for (const BinaryNode& member : BinaryMembers(loader, options)) {
        const BinaryProperty property(loader, member);
        if (property.is("innerWidth"))
            inner.width = property.number();
        else if (property.is("innerHeight"))
            inner.height = property.number();
        else if (property.is("direction"))
            setDirectionFromBinary(scrollView, property);
        else if (property.is("bounceEnable"))
            scrollView->setBounceEnabled(property.boolean());
    }
    scrollView->setInnerContainerSize(inner);
}

void ListViewReader::setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options)
{
    ScrollViewReader::setPropsFromBinary(widget, loader, options);
    auto* listView = dynamic_cast<ui::ListView*>(widget);
    if (!listView)
        return;
    for (const BinaryNode& member : BinaryMembers(loader, options)) {
        const BinaryProperty property(loader, member);
        if (property.is("direction"))
            setDirectionFromBinary(listView, property);
        else if (property.is("gravity"))
            listView->setGravity(static_cast<ui::ListView::Gravity>(property.integer()));
        else if (property.is("itemMargin"))
            listView->setItemsMargin(property.number());
    }
}

}  // namespace kite::editor
