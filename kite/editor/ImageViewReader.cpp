/*
 * The JSON form of the image view reader. It registers the reader by name at static start-up.
 * Inside readWidget, it applies the image file, then the nine-slice switch and, when nine-slicing
 * is on, the size and cap insets.
 */
#include "kite/editor/ImageViewReader.h"

#include "kite/editor/ReaderValues.h"
#include "kite/ui/ImageView.h"

namespace kite::editor {

namespace {
// A namespace-scope object, so it is built during static start-up, before main.
const ReaderRegistration<ImageViewReader> registration("ImageViewReader");
}

void ImageViewReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    readWidget<ui::ImageView>(widget, options, [&](ui::ImageView* image) {
        const rapidjson::Value& file = json().getSubDictionary(options, "fileNameData");
        const char* path = json().getStringValue(file, "path", nullptr);
        // A missing or empty path leaves the view's texture as it was.
        if (path && *path)
            image->loadTexture(getResourcePath(file), getResourceType(file));
        const bool nineSliced = json().getBooleanValue(options, "scale9Enable", false);
        image->setScale9Enabled(nineSliced);
        if (nineSliced) {
            // Size and insets are read only for nine-sliced images, with 80 by 80 and (0, 0, 1, 1)
            // as the defaults.
            image->setContentSize(Size(json().getFloatValue(options, "scale9Width", 80.0f),
                json().getFloatValue(options, "scale9Height", 80.0f)));
            image->setCapInsets(capInsetsOf(options, Rect(0, 0, 1, 1)));
        }
    });
}

}  // namespace kite::editor
