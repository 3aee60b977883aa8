#pragma once

#include "kite/scene/Component.h"

#include <rapidjson/document.h>
#include <string>

namespace kite::editor {

class BinaryFileLoader;
class BinaryNode;

// The options a component reads in serialize: a JSON object, or the member records of a packed tree
// node with the loader that holds them.
struct ComponentOptions {
    const rapidjson::Value* json = nullptr;
    const BinaryFileLoader* loader = nullptr;
    const BinaryNode* records = nullptr;
    int recordCount = 0;
};

// A component an editor scene attaches to a node to preload and play a sound: background music
// ("KTBackgroundAudio"), started as soon as its options are read, or a sound effect ("KTComAudio"),
// only preloaded. Leaving the scene stops the music and every effect. Created by name ("ComAudio").
class ComAudio : public Component {
public:
    static ComAudio* create();
    static Ref* createInstance();

    ComAudio();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    // data is a ComponentOptions. False for options that name no known class, no local sound file
    // or, in the JSON form, an empty path.
    bool serialize(void* data) override;

    // The full path of the sound the options named; empty until then.
    const std::string& getFile() const { return _filePath; }
    bool isLoop() const { return _loop; }

private:
    std::string _filePath;
    bool _loop = false;
};

}  // namespace kite::editor
