// Particle property lists come from particle designers and from disk: whatever a list holds, loading it
// ends in an emitter or in null, and an emitter that loads can emit, move and write its quads, and
// change its pool size, within its arrays. Texture names can reach a copy of the test dot image.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "FuzzFile.h"
#include "FuzzGL.h"
#include "kite/core/AutoreleasePool.h"
#include "kite/core/FileUtils.h"
#include "kite/scene/ParticleSystemQuad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::ScratchFolder folder("particles", "particles", { "dot.png" });
    if (!fuzz::glReady())
        std::abort();
    if (size > static_cast<size_t>(INT_MAX))
        return 0;
    const kite::ValueMap keys = kite::FileUtils::getInstance()->getValueMapFromData(
        reinterpret_cast<const char*>(data), static_cast<int>(size));

    auto* system = new (std::nothrow) kite::ParticleSystemQuad();
    if (system && system->initWithDictionary(keys, folder.path().string() + "/")) {
        for (float dt : { 0.0f, 0.1f, 0.5f, 2.0f })
            system->update(dt);
        system->setTotalParticles(system->getTotalParticles() * 2);
        system->update(0.1f);
        system->setTotalParticles(system->getTotalParticles() / 3);
        system->update(0.1f);
    }
    if (system)
        system->release();
    kite::AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    return 0;
}
