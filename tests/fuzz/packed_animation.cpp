// User-interface animations in the packed tree form: whatever the bytes, the loader refuses them or the
// animations are read from the root node, their widgets looked up in a small tree, and every node read
// builds, plays, stops and sets its widgets at a few times without harm.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzGL.h"
#include "kite/core/AutoreleasePool.h"
#include "kite/editor/ActionManagerEx.h"
#include "kite/editor/BinaryFileLoader.h"
#include "kite/ui/ImageView.h"
#include "kite/ui/Layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Widgets of action tags 0 to 9, kept for the whole run.
    static kite::ui::Layout* const root = [] {
        if (!fuzz::glReady())
            std::abort();
        kite::ui::Layout* layout = kite::ui::Layout::create();
        layout->retain();
        for (int tag = 0; tag < 10; ++tag) {
            kite::ui::ImageView* image = kite::ui::ImageView::create();
            image->setActionTag(tag);
            layout->addChild(image);
        }
        return layout;
    }();

    kite::editor::BinaryFileLoader loader;
    if (loader.readBinaryBuffer(data, size)) {
        kite::editor::ActionManagerEx* manager = kite::editor::ActionManagerEx::getInstance();
        manager->initWithBinary("fuzz/screen.csb", root, &loader, loader.getRootNode());
        for (kite::editor::ActionObject* object : manager->getActionObjects("screen.csb")) {
            for (kite::editor::ActionNode* node : object->getActionNodes()) {
                node->refreshActionProperty();
                node->playAction();
                for (float time : { 0.0f, 0.25f, object->getTotalTime() })
                    node->updateActionToTimeLine(time);
                node->stopAction();
            }
        }
    }
    kite::AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    return 0;
}
