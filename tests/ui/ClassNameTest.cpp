#include "kite/core/ObjectFactory.h"
#include "kite/ui/Widget.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace kite {
namespace {

// The layout files name widget classes; each name must reach its class through the factory, which
// the static registrations only do when the linker keeps them.
TEST(ClassNameTest, EveryWidgetNameCreatesItsObject)
{
    // Class name and description; the text widget describes itself as a label.
    const std::pair<const char*, const char*> names[]
        = { { "Layout", "Layout" }, { "ImageView", "ImageView" }, { "LoadingBar", "LoadingBar" },
              { "Button", "Button" }, { "Text", "Label" }, { "TextAtlas", "TextAtlas" }, { "TextBMFont", "TextBMFont" },
              { "CheckBox", "CheckBox" }, { "Slider", "Slider" }, { "ScrollView", "ScrollView" },
              { "ListView", "ListView" }, { "PageView", "PageView" }, { "TextField", "TextField" } };
    for (const auto& [name, description] : names) {
        Ref* object = ObjectFactory::getInstance()->createObject(name);
        auto* widget = dynamic_cast<ui::Widget*>(object);
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(widget->getDescription(), description);
    }
    EXPECT_EQ(ObjectFactory::getInstance()->createObject("Unknown"), nullptr);
}

}  // namespace
}  // namespace kite
