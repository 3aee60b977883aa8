/*
 * Registers ComAudio with the object factory as "ComAudio". Its options come from either a JSON
 * object or packed records and are read into one AudioOptions. serialize then names the component
 * and picks by class name. Background music is preloaded and started at once, while an effect is
 * only preloaded. Both record the full path and loop flag. onExit stops all music and effects.
 */
#include "kite/editor/ComAudio.h"

#include "kite/audio/SimpleAudioEngine.h"
#include "kite/core/FileUtils.h"
#include "kite/core/ObjectFactory.h"
#include "kite/core/Utils.h"
#include "kite/editor/BinaryFileLoader.h"
#include "kite/editor/DictionaryHelper.h"

#include <new>

namespace kite::editor {

namespace {

const ObjectFactory::TypeEntry registration("ComAudio", &ComAudio::createInstance);

// What the two option forms say.
struct AudioOptions {
    // Chooses between music and effect in serialize. An empty value makes both readers fail.
    std::string className;
    std::string name;
    std::string path;
    bool loop = false;
};

// Fails without a class name, without a "fileData" object holding "path", or with a resource type
// other than 0. An absent type reads as -1 and so fails. The name is optional, and any nonzero
// "loop" integer means looping.
bool readJson(const rapidjson::Value& json, AudioOptions& options)
{
    const DictionaryHelper& dictionary = *DictionaryHelper::getInstance();
    const char* className = dictionary.getStringValue(json, "classname", nullptr);
    if (!className)
        return false;
    options.className = className;
    if (const char* name = dictionary.getStringValue(json, "name", nullptr))
        options.name = name;
    const rapidjson::Value& fileData = dictionary.getSubDictionary(json, "fileData");
    if (!dictionary.isNotNull(fileData) || !dictionary.hasMember(fileData, "path")
        || dictionary.getIntValue(fileData, "resourceType", -1) != 0)
        return false;
    if (const char* path = dictionary.getStringValue(fileData, "path", nullptr))
        options.path = path;
    options.loop = dictionary.getIntValue(json, "loop", 0) != 0;
    return true;
}

// The records by position: 1 the class name, 2 the component name, 4 the sound (its children: path,
// property list, resource type), 5 the loop flag.
bool readPacked(const BinaryFileLoader* loader, const BinaryNode* records, int count, AudioOptions& options)
{
    // Needs records 0 to 4. Record 5, the loop flag, is optional, so a count of exactly 5 gives
    // loop false.
    if (count < 5)
        return false;
    options.className = records[1].getValue(loader);
    if (options.className.empty())
        return false;
    options.name = records[2].getValue(loader);
    const BinaryNode& sound = records[4];
    // The sound needs all three children, and, as in JSON, a resource type other than 0 fails.
    if (sound.getChildNum() < 3)
        return false;
    const BinaryNode* soundFields = sound.getChildArray(loader);
    options.path = soundFields[0].getValue(loader);
    if (utils::atoi(soundFields[2].getValue(loader)) != 0)
        return false;
    options.loop = count > 5 && utils::atoi(records[5].getValue(loader)) != 0;
    return true;
}

}  // namespace

ComAudio* ComAudio::create()
{
    auto* component = new (std::nothrow) ComAudio();
    if (component && component->init()) {
        component->autorelease();
        return component;
    }
    delete component;
    return nullptr;
}

Ref* ComAudio::createInstance()
{
    return create();
}

ComAudio::ComAudio()
{
    // The default name, replaced in serialize by the options' name or class name.
    _name = "KTComAudio";
}

bool ComAudio::init()
{
    return true;
}

void ComAudio::onEnter() { }

void ComAudio::onExit()
{
    audio::SimpleAudioEngine* engine = audio::SimpleAudioEngine::getInstance();
    // Stops all music and effects, not only this component's sound.
    engine->stopBackgroundMusic(true);
    engine->stopAllEffects();
}

bool ComAudio::serialize(void* data)
{
    // data must point to a ComponentOptions. When both forms are given, the JSON form is the one
    // read.
    const auto* given = static_cast<const ComponentOptions*>(data);
    if (!given)
        return false;
    AudioOptions options;
    bool readOptions = false;
    if (given->json)
        readOptions = readJson(*given->json, options);
    else if (given->loader && given->records)
        readOptions = readPacked(given->loader, given->records, given->recordCount, options);
    if (!readOptions)
        return false;

    // With no name in the options, the class name becomes the component's name.
    setName(options.name.empty() ? options.className : options.name);
    // The packed form treats a component without a sound as read; the JSON form does not.
    if (options.path.empty())
        return !given->json;
    // The resolved full path is what getFile returns.
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(options.path);

    audio::SimpleAudioEngine* engine = audio::SimpleAudioEngine::getInstance();
    if (options.className == "KTBackgroundAudio") {
        engine->preloadBackgroundMusic(fullPath.c_str());
        _filePath = fullPath;
        _loop = options.loop;
        // Music starts playing right away with the options' loop flag.
        engine->playBackgroundMusic(fullPath.c_str(), _loop);
        return true;
    }
    if (options.className == "KTComAudio") {
        engine->preloadEffect(fullPath.c_str());
        _filePath = fullPath;
        // Effects are only preloaded, and their loop flag is always false.
        _loop = false;
        return true;
    }
    // Any other class name fails, but the component has already been renamed.
    return false;
}

}  // namespace kite::editor
