/*
 * Keeps the shared registry of armature, animation and texture records and, for each config file
 * path, the names and sprite sheets that file added. Each adder first lists the name in the file's
 * RelativeData and then stores the record. removeArmatureFileInfo walks that list back to erase
 * each name, release each sheet through ArmatureSpriteFrameHelper and have DataReaderHelper forget
 * the path. The single instance lives in a file-local pointer that getInstance fills and the
 * destructor clears.
 */
#include "kite/editor/ArmatureDataManager.h"

#include "kite/editor/ArmatureSpriteFrameHelper.h"
#include "kite/editor/DataReaderHelper.h"

#include <new>

namespace kite::editor {

namespace {

ArmatureDataManager* sharedManager = nullptr;

}  // namespace

ArmatureDataManager* ArmatureDataManager::getInstance()
{
    if (!sharedManager) {
        // A failed init deletes the new instance and leaves the pointer null, so the next call
        // tries again.
        sharedManager = new (std::nothrow) ArmatureDataManager();
        if (sharedManager && !sharedManager->init()) {
            delete sharedManager;
            sharedManager = nullptr;
        }
    }
    return sharedManager;
}

ArmatureDataManager::~ArmatureDataManager()
{
    _relativeDatas.clear();
    // Clears the shared pointer only when it points here, so a later getInstance builds a fresh
    // manager.
    if (sharedManager == this)
        sharedManager = nullptr;
}

bool ArmatureDataManager::init()
{
    _armatureDatas.clear();
    _animationDatas.clear();
    _textureDatas.clear();
    return true;
}

void ArmatureDataManager::addArmatureFileInfo(const std::string& configFilePath)
{
    addRelativeData(configFilePath);
    // Set before the read and never cleared here, so isAutoLoadSpriteFile reports true during and
    // after any file load.
    _autoLoadSpriteFile = true;
    if (DataReaderHelper* reader = DataReaderHelper::getInstance())
        reader->addDataFromFile(configFilePath);
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFilePath)
{
    // For an unregistered path, operator[] makes an empty record, so nothing is removed and the
    // erase below drops that record again.
    const RelativeData added = *getRelativeData(configFilePath);
    for (const std::string& name : added.armatures)
        removeArmatureData(name);
    for (const std::string& name : added.animations)
        removeAnimationData(name);
    for (const std::string& name : added.textures)
        removeTextureData(name);
    if (ArmatureSpriteFrameHelper* frames = ArmatureSpriteFrameHelper::getInstance()) {
        for (const std::string& plist : added.plistFiles)
            frames->removeSpriteFrameFromFile(plist);
    }
    _relativeDatas.erase(configFilePath);
    if (DataReaderHelper* reader = DataReaderHelper::getInstance())
        reader->removeConfigFile(configFilePath);
}

void ArmatureDataManager::addArmatureData(
    const std::string& name, ArmatureData* data, const std::string& configFilePath)
{
    // A name added twice is listed twice, and the default empty path files it under the record for
    // the empty string.
    getRelativeData(configFilePath)->armatures.push_back(name);
    _armatureDatas.insert(name, data);
}

void ArmatureDataManager::addAnimationData(
    const std::string& name, AnimationData* data, const std::string& configFilePath)
{
    getRelativeData(configFilePath)->animations.push_back(name);
    _animationDatas.insert(name, data);
}

void ArmatureDataManager::addTextureData(const std::string& name, TextureData* data, const std::string& configFilePath)
{
    getRelativeData(configFilePath)->textures.push_back(name);
    _textureDatas.insert(name, data);
}

void ArmatureDataManager::addRelativeData(const std::string& configFilePath)
{
    // An existing record for the path is kept as it is.
    _relativeDatas.try_emplace(configFilePath);
}

RelativeData* ArmatureDataManager::getRelativeData(const std::string& configFilePath)
{
    return &_relativeDatas[configFilePath];
}

void ArmatureDataManager::addSpriteFrameFromFile(
    const std::string& plistPath, const std::string& imagePath, const std::string& configFilePath)
{
    getRelativeData(configFilePath)->plistFiles.push_back(plistPath);
    if (ArmatureSpriteFrameHelper* frames = ArmatureSpriteFrameHelper::getInstance())
        frames->addSpriteFrameFromFile(plistPath, imagePath);
}

}  // namespace kite::editor
