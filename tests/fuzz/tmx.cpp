// TMX maps come from map editors and from disk: whatever a map file holds, reading it and building its
// layers over a real GL context ends in a map or in null, never reading outside a tile array. The map
// is written beside a copy of the test tileset image and tileset files, so inputs can reach them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzFile.h"
#include "FuzzGL.h"
#include "kite/core/AutoreleasePool.h"
#include "kite/scene/TMXLayer.h"
#include "kite/scene/TMXTiledMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::ScratchFolder folder("tmx", "tmx",
        { "tiles.png", "external.tsx", "selfref.tsx", "sets/tiles.png", "sets/near.tsx", "sets/mapside.tsx" });
    if (!fuzz::glReady())
        std::abort();
    const fuzz::InputFile mapFile(folder, "fuzz.tmx", data, size);
    if (!mapFile.written())
        return 0;

    if (kite::TMXTiledMap* map = kite::TMXTiledMap::create(mapFile.path())) {
        for (kite::Node* child : map->getChildren()) {
            auto* layer = static_cast<kite::TMXLayer*>(child);
            const kite::Size& cells = layer->getLayerSize();
            layer->getPositionAt(kite::Vec2(cells.width - 1, cells.height - 1));
            layer->getProperty("kt_vertexz");
        }
        if (kite::TMXObjectGroup* group = map->getObjectGroup("data"))
            group->getObject("info");
    }
    kite::AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    return 0;
}
