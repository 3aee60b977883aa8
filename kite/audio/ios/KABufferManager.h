#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "kite/core/Ref.h"

namespace kite::audio::ios {

class KASoundEngine;

// Maps effect files to sound ids in the effect engine's buffer table: a file is decoded the first
// time it is asked for, and the ids of released files (and of failed loads) are handed out again,
// last freed first. Main thread only.
class KABufferManager : public Ref {
public:
    // engine is not retained: it must outlive the manager.
    explicit KABufferManager(KASoundEngine* engine);

    // The id of path, loading it first when create is true and it is not loaded; -1 when it is not
    // loaded (without create) or fails to load (which is logged once per path).
    int32_t bufferForFile(const std::string& path, bool create);
    // Unloads path's sound; its id is handed out again, unless the unload failed.
    void releaseBufferForFile(const std::string& path);

private:
    std::unordered_map<std::string, int32_t> _loadedBuffers;
    std::vector<int32_t> _freedBuffers;
    KASoundEngine* _soundEngine;
    int32_t _nextBufferId = 0;
    std::set<std::string> _reportedFailures;
};

}  // namespace kite::audio::ios
