#pragma once

#include <flatbuffers/flatbuffers.h>

#include <cstdint>
#include <vector>

namespace kite::editor {

// The one object the option-table writers share while a project description is turned into tables:
// the sprite sheets their resources name (in the builder being written), and the switch that decides
// whether a "MarkedSubImage" resource is a file. Creating it registers every table reader by name.
class LayoutBinarySerializer {
public:
    static LayoutBinarySerializer* getInstance();

    // Every sheet (plist file) a writer met for a sprite-frame resource, in the order met, as texts of
    // the current builder. Whoever drives a builder clears it between files.
    std::vector<flatbuffers::Offset<flatbuffers::String>>& getTextures() { return _textures; }
    bool isMergedSubImageLocal() const { return _mergedSubImageLocal; }
    void setMergedSubImageLocal(bool local) { _mergedSubImageLocal = local; }

private:
    LayoutBinarySerializer();

    std::vector<flatbuffers::Offset<flatbuffers::String>> _textures;
    bool _mergedSubImageLocal = false;
};

}  // namespace kite::editor
