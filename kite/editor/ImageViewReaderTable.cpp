// The table form of the image view reader. A table without cap insets or nine-slice size gives the
// JSON form's (0, 0, 1, 1) and 80 by 80.

#include "kite/editor/ImageViewReader.h"
#include "kite/editor/LayoutTables.h"
#include "kite/ui/ImageView.h"

namespace kite::editor {

flatbuffers::Offset<flatbuffers::Table> ImageViewReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder)
{
    const auto widgetOptions = xml::writeWidgetOptions(*builder, element, true);
    const bool nineSliced = xml::isTrue(element, "Scale9Enable");
    const tables::CapInsets capInsets = xml::capInsetsOf(element);
    static const char* const names[] = { "FileData", "Size" };
    // children[0] is the "FileData" element and children[1] is "Size", following the order of
    // names.
    const auto children = xml::childrenNamed(element, names);
    tables::FlatSize nineSliceSize(0, 0);
    // The nine-slice size is written only when nine-slicing is on and a Size child exists;
    // otherwise (0, 0) is written.
    if (nineSliced && children[1])
        nineSliceSize = tables::FlatSize(xml::number(children[1], "X", 0.0f), xml::number(children[1], "Y", 0.0f));
    const auto file = xml::writeResource(*builder, children[0], xml::ResourceTypeRule::FILE_NAMES);
    return flatbuffers::Offset<flatbuffers::Table>(
        tables::CreateImageViewOptions(*builder, widgetOptions, file, &capInsets, &nineSliceSize, nineSliced).o);
}

void ImageViewReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* table)
{
    auto* image = dynamic_cast<ui::ImageView*>(node);
    if (!image)
        return;
    const auto* options = optionsAs<tables::ImageViewOptions>(table);
    // The texture is loaded before nine-slicing and the common widget options are applied.
    loadResource(image, &ui::ImageView::loadTexture, options->fileNameData());
    const bool nineSliced = options->scale9Enabled();
    image->setScale9Enabled(nineSliced);
    // The common options run before the nine-slice block, so the nine-slice content size set below
    // replaces any size they set.
    WidgetReader::setPropsWithFlatBuffers(image, asTable(options->widgetOptions()));
    if (nineSliced) {
        // Both switches are turned off before the nine-slice content size is set.
        image->setDirectSizeEnabled(false);
        image->setSizeFollowsRenderer(false);
        image->setContentSize(sizeOr(options->scale9Size(), Size(80, 80)));
        image->setCapInsets(capInsetsOr(options->capInsets(), Rect(0, 0, 1, 1)));
    }
}

Node* ImageViewReader::createNodeWithFlatBuffers(const flatbuffers::Table* options)
{
    // The view is made and filled by the shared table path for ImageView.
    return createWidgetWithFlatBuffers<ui::ImageView>(options);
}

}  // namespace kite::editor
