// Layout files come from a layout editor and from disk: whatever a layout file holds, reading it
// builds a widget tree or nothing, every widget reader copes with the values it finds, and the file's
// animations build, step through their time line and play without touching freed widgets. The file
// is written beside copies of the widget test images, so inputs can name them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzFile.h"
#include "FuzzGL.h"
#include "kite/core/AutoreleasePool.h"
#include "kite/editor/ActionManagerEx.h"
#include "kite/editor/GUIReader.h"
#include "kite/ui/Widget.h"

namespace {

// Every animation of the file: its actions built, the time line visited and the play started and stopped.
void exercise(const kite::Vector<kite::editor::ActionObject*>& animations)
{
    for (kite::editor::ActionObject* animation : animations) {
        for (kite::editor::ActionNode* node : animation->getActionNodes()) {
            node->refreshActionProperty();
            for (float time : { -1.0f, 0.0f, 0.05f, 0.5f, 3.0f })
                node->updateActionToTimeLine(time);
            node->playAction();
            node->isActionDoneOnce();
            node->stopAction();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::ScratchFolder folder("layout", "ui",
        { "normal.png", "pressed.png", "square.png", "bar.png", "digits.png", "digits.fnt", "nine_sheet.plist",
            "nine_sheet.png" });
    if (!fuzz::glReady())
        std::abort();
    const fuzz::InputFile layoutFile(folder, "fuzz.ExportJson", data, size);
    if (!layoutFile.written())
        return 0;

    if (kite::ui::Widget* root
        = kite::editor::GUIReader::getInstance()->widgetFromJsonFile(layoutFile.path().c_str())) {
        root->getBoundingBox();
        exercise(kite::editor::ActionManagerEx::getInstance()->getActionObjects("fuzz.ExportJson"));
    }
    kite::AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    return 0;
}
