// Packed tree files (".csb"): whatever the bytes, the loader either refuses them or gives a tree whose
// every node can be read (type, name, value, children) without leaving the payload; the tree is then
// read as an armature file (see FuzzArmature.h for what is checked there).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzArmature.h"
#include "kite/editor/BinaryFileLoader.h"

namespace {

size_t visit(const kite::editor::BinaryFileLoader& loader, const kite::editor::BinaryNode* node)
{
    size_t bytes = std::strlen(node->getName(&loader)) + std::strlen(node->getValue(&loader));
    bytes += static_cast<size_t>(node->getType(&loader));
    const kite::editor::BinaryNode* children = node->getChildArray(&loader);
    for (int i = 0; i < node->getChildNum(); ++i)
        bytes += visit(loader, children + i);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kite::editor::BinaryFileLoader loader;
    if (loader.readBinaryBuffer(data, size))
        visit(loader, loader.getRootNode());

    fuzz::readAndPlayArmatures("fuzz.csb", [&](kite::editor::DataParseContext* context) {
        kite::editor::DataReaderHelper::addDataFromBinaryCache(data, size, context);
    });
    return 0;
}
