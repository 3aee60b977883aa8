// TMX maps come from map editors and from disk: whatever a map file holds, reading it and building its
// layers over a real GL context ends in a map or in null, never reading outside a tile array. The map
// is written beside a copy of the test tileset image and tileset files, so inputs can reach them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "host/Display.h"
#include "kite/core/AutoreleasePool.h"
#include "kite/scene/TMXLayer.h"
#include "kite/scene/TMXTiledMap.h"

namespace {

// A fresh folder holding the files maps may name; the fuzzed map is written into it.
std::string workFolder()
{
    char pattern[] = "/tmp/kite-fuzz-tmx-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made)
        std::abort();
    const std::string folder = made;
    for (const char* name : { "tiles.png", "external.tsx", "selfref.tsx" }) {
        std::ifstream in(std::string(KITE_TEST_FILES_DIR) + "tmx/" + name, std::ios::binary);
        std::ofstream(folder + "/" + name, std::ios::binary) << in.rdbuf();
    }
    return folder;
}

bool glReady()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    static host::Display* display = host::Display::open(host::DisplayConfig()).release();
    return display && display->makeCurrent();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string mapFile = workFolder() + "/fuzz.tmx";
    if (!glReady())
        std::abort();
    std::ofstream(mapFile, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    if (kite::TMXTiledMap* map = kite::TMXTiledMap::create(mapFile)) {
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
