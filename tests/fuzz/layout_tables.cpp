// Option tables of the editor's project descriptions: whatever the bytes, the verifier refuses them or
// every reader makes its node from them (or nothing) without reading outside the buffer. Each input
// is tried as the table of every reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzGL.h"
#include "kite/core/AutoreleasePool.h"
#include "kite/editor/ButtonReader.h"
#include "kite/editor/CheckBoxReader.h"
#include "kite/editor/ImageViewReader.h"
#include "kite/editor/LayoutReader.h"
#include "kite/editor/LayoutTables.h"
#include "kite/editor/LoadingBarReader.h"
#include "kite/editor/NodeReader.h"
#include "kite/editor/ScrollViewReader.h"
#include "kite/editor/SliderReader.h"
#include "kite/editor/TextAtlasReader.h"
#include "kite/editor/TextBMFontReader.h"
#include "kite/editor/TextFieldReader.h"
#include "kite/editor/TextReader.h"
#include "kite/scene/Node.h"

namespace {

using namespace kite::editor;

template <class T> void make(NodeReaderProtocol* reader, const uint8_t* data, size_t size)
{
    if (const T* options = verifiedOptions<T>(data, size)) {
        if (kite::Node* node = reader->createNodeWithFlatBuffers(asTable(options)))
            node->getBoundingBox();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!fuzz::glReady())
        std::abort();
    // A copy at an aligned address, as a table file read into memory is.
    const std::vector<uint8_t> bytes(data, data + size);
    const uint8_t* table = bytes.data();
    make<tables::WidgetOptions>(NodeReader::getInstance(), table, size);
    make<tables::WidgetOptions>(WidgetReader::getInstance(), table, size);
    make<tables::SingleNodeOptions>(SingleNodeReader::getInstance(), table, size);
    make<tables::SpriteOptions>(SpriteReader::getInstance(), table, size);
    make<tables::LayoutOptions>(LayoutReader::getInstance(), table, size);
    make<tables::PageViewOptions>(PageViewReader::getInstance(), table, size);
    make<tables::ScrollViewOptions>(ScrollViewReader::getInstance(), table, size);
    make<tables::ListViewOptions>(ListViewReader::getInstance(), table, size);
    make<tables::ButtonOptions>(ButtonReader::getInstance(), table, size);
    make<tables::ImageViewOptions>(ImageViewReader::getInstance(), table, size);
    make<tables::CheckBoxOptions>(CheckBoxReader::getInstance(), table, size);
    make<tables::LoadingBarOptions>(LoadingBarReader::getInstance(), table, size);
    make<tables::SliderOptions>(SliderReader::getInstance(), table, size);
    make<tables::TextOptions>(TextReader::getInstance(), table, size);
    make<tables::TextAtlasOptions>(TextAtlasReader::getInstance(), table, size);
    make<tables::TextBMFontOptions>(TextBMFontReader::getInstance(), table, size);
    make<tables::TextFieldOptions>(TextFieldReader::getInstance(), table, size);
    kite::AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    return 0;
}
