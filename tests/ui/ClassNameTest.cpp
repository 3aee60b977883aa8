#include "kite/core/ObjectFactory.h"
#include "kite/ui/Widget.h"

#include <gtest/gtest.h>
#include <string>

namespace kite {
namespace {

// The layout files name widget classes; each name must reach its class through the factory, which
// the static registrations only do when the linker keeps them.
TEST(ClassNameTest, EveryWidgetNameCreatesItsObject)
{
    const char* names[] = { "Layout", "ImageView", "LoadingBar" };
    for (const char* name : names) {
        Ref* object = ObjectFactory::getInstance()->createObject(name);
        auto* widget = dynamic_cast<ui::Widget*>(object);
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(widget->getDescription(), name);
    }
    EXPECT_EQ(ObjectFactory::getInstance()->createObject("Unknown"), nullptr);
}

}  // namespace
}  // namespace kite
