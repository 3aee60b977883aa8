// Layout files in the packed tree form: whatever the bytes, the loader refuses them or the builder
// makes a widget tree or nothing, and every widget reader copes with the names and value texts it
// finds. Resource names are resolved beside copies of the widget test images, so inputs can name them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFile.h"
#include "FuzzGL.h"
#include "kite/core/AutoreleasePool.h"
#include "kite/editor/BinaryFileLoader.h"
#include "kite/editor/GUIReader.h"
#include "kite/editor/WidgetPropertiesReader0300.h"
#include "kite/ui/Widget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::ScratchFolder folder("packed_layout", "ui",
        { "normal.png", "pressed.png", "square.png", "bar.png", "digits.png", "digits.fnt", "nine_sheet.plist",
            "nine_sheet.png" });
    static const bool prepared = [] {
        if (!fuzz::glReady())
            std::abort();
        // Reading a small layout there makes its folder the one resources are resolved against.
        const std::string seed = R"({"version": "1.6.0.0", "widgetTree": {}})";
        const fuzz::InputFile layout(
            folder, "seed.ExportJson", reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
        kite::editor::GUIReader::getInstance()->widgetFromJsonFile(layout.path().c_str());
        return true;
    }();
    (void)prepared;

    kite::editor::BinaryFileLoader loader;
    if (loader.readBinaryBuffer(data, size)) {
        auto* builder = new kite::editor::WidgetPropertiesReader0300();
        if (kite::ui::Widget* root = builder->createWidgetFromBinary(&loader, loader.getRootNode(), "fuzz.csb"))
            root->getBoundingBox();
        builder->release();
    }
    kite::AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    return 0;
}
