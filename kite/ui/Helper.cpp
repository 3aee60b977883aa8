#include "kite/ui/Helper.h"

#include "kite/ui/Widget.h"

#include <functional>
#include <vector>

namespace kite::ui {

namespace {

Widget* seekWidget(Widget* root, const std::function<bool(Widget*)>& matches)
{
    if (!root)
        return nullptr;
    if (matches(root))
        return root;
    for (Node* child : root->getWidgetChildren()) {
        if (Widget* found = seekWidget(dynamic_cast<Widget*>(child), matches))
            return found;
    }
    return nullptr;
}

// Bytes of the UTF-8 character its lead byte starts; 0 for a byte no character starts with.
size_t utf8CharacterLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

}  // namespace

Widget* Helper::seekWidgetByName(Widget* root, const std::string& name)
{
    return seekWidget(root, [&name](Widget* widget) { return widget->getName() == name; });
}

Widget* Helper::seekActionWidgetByActionTag(Widget* root, int tag)
{
    return seekWidget(root, [tag](Widget* widget) { return widget->getActionTag() == tag; });
}

std::string Helper::getSubStringOfUTF8String(
    const std::string& text, std::string::size_type start, std::string::size_type length)
{
    if (length == 0)
        return std::string();

    // Byte offset of each character; a lead byte that is no lead, or one whose character runs past
    // the end of the text, makes the whole text invalid.
    std::vector<size_t> offsets;
    for (size_t i = 0; i < text.size();) {
        const size_t bytes = utf8CharacterLength(static_cast<unsigned char>(text[i]));
        if (bytes == 0 || i + bytes > text.size())
            return std::string();
        offsets.push_back(i);
        i += bytes;
    }
    if (start >= offsets.size())
        return std::string();
    const size_t begin = offsets[start];
    const size_t end = length >= offsets.size() - start ? text.size() : offsets[start + length];
    return text.substr(begin, end - begin);
}

}  // namespace kite::ui
