#pragma once

#include "kite/core/Ref.h"
#include "kite/editor/ArmatureData.h"
#include "kite/editor/MovementData.h"
#include "kite/editor/TextureData.h"

#include <mutex>
#include <rapidjson/document.h>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

namespace kite::editor {

class BinaryFileLoader;
class BinaryNode;

// What one read of an armature file carries from record to record.
struct DataParseContext {
    // Applied to the positions the file gives ("content_scale").
    float contentScale = 1.0f;
    // The file's path: the registry records under it what the file added.
    std::string filename;
    // The file's folder with its trailing "/", the prefix of the sheets and particles it names.
    std::string baseFilePath;
    // The editor data version of the last armature read; it selects the version rules.
    float dataVersion = 0.1f;
    // The version of the tool that wrote an XML file; from 2.0 on positions and pivots have new names.
    float xmlToolVersion = 0.0f;
};

// Turns the animation editor's export files into armature records and registers them. Each path is
// read once (until removeConfigFile forgets it); the extension chooses the format: ".json" and
// ".ExportJson" are JSON, ".xml" the editor's XML and ".csb" the packed tree; other kinds are not read.
class DataReaderHelper : public Ref {
public:
    static DataReaderHelper* getInstance();

    ~DataReaderHelper() override;

    void addDataFromFile(const std::string& filePath);
    // Lets the path be read again.
    void removeConfigFile(const std::string& filePath);

    // Parses JSON text (a leading UTF-8 byte-order mark is skipped) and registers its armatures,
    // animations and sub-textures, then loads its sprite sheets when the registry asks for that.
    static void addDataFromJsonCache(const std::string& fileContent, DataParseContext* context);

    // Each returns a new record (one reference, the caller's), or null when memory runs out.
    static ArmatureData* decodeArmature(const rapidjson::Value& json, DataParseContext* context);
    static BoneData* decodeBone(const rapidjson::Value& json, DataParseContext* context);
    static DisplayData* decodeBoneDisplay(const rapidjson::Value& json, DataParseContext* context);
    static AnimationData* decodeAnimation(const rapidjson::Value& json, DataParseContext* context);
    static MovementData* decodeMovement(const rapidjson::Value& json, DataParseContext* context);
    static MovementBoneData* decodeMovementBone(const rapidjson::Value& json, DataParseContext* context);
    static FrameData* decodeFrame(const rapidjson::Value& json, DataParseContext* context);
    static TextureData* decodeTexture(const rapidjson::Value& json);
    static ContourData* decodeContour(const rapidjson::Value& json);
    // The transform and colour keys bones and key frames share.
    static void decodeNode(BaseData* node, const rapidjson::Value& json, DataParseContext* context);

    // Parses the XML form and registers its armatures, animations and sub-textures. An animation whose
    // armature is not registered yet, and a track of a bone its armature lacks, are left out.
    static void addDataFromCache(const std::string& fileContent, DataParseContext* context);

    static ArmatureData* decodeArmature(const tinyxml2::XMLElement* element, DataParseContext* context);
    static BoneData* decodeBone(const tinyxml2::XMLElement* element, DataParseContext* context);
    static DisplayData* decodeBoneDisplay(const tinyxml2::XMLElement* element, DataParseContext* context);
    // Null when no armature of the animation's name is registered.
    static AnimationData* decodeAnimation(const tinyxml2::XMLElement* element, DataParseContext* context);
    static MovementData* decodeMovement(
        const tinyxml2::XMLElement* element, const ArmatureData* armature, DataParseContext* context);
    // The parent track (or null) gives the frames this track's frames are relative to.
    static MovementBoneData* decodeMovementBone(
        const tinyxml2::XMLElement* element, const tinyxml2::XMLElement* parentTrack, DataParseContext* context);
    static FrameData* decodeFrame(
        const tinyxml2::XMLElement* element, const tinyxml2::XMLElement* parentFrame, DataParseContext* context);
    static TextureData* decodeTexture(const tinyxml2::XMLElement* element, DataParseContext* context);
    static ContourData* decodeContour(const tinyxml2::XMLElement* element, DataParseContext* context);

    // Reads the packed tree form (the JSON tree, packed) and registers what it holds; a file that is
    // not a sound packed tree, or whose root is not an object, registers nothing.
    static void addDataFromBinaryCache(const unsigned char* fileContent, size_t size, DataParseContext* context);

    // Armatures and displays are read by member position, everything else by member name.
    static ArmatureData* decodeArmature(
        const BinaryFileLoader* loader, const BinaryNode* node, DataParseContext* context);
    static BoneData* decodeBone(const BinaryFileLoader* loader, const BinaryNode* node, DataParseContext* context);
    // Null when the second member is not "displayType".
    static DisplayData* decodeBoneDisplay(
        const BinaryFileLoader* loader, const BinaryNode* node, DataParseContext* context);
    static AnimationData* decodeAnimation(
        const BinaryFileLoader* loader, const BinaryNode* node, DataParseContext* context);
    static MovementData* decodeMovement(
        const BinaryFileLoader* loader, const BinaryNode* node, DataParseContext* context);
    static MovementBoneData* decodeMovementBone(
        const BinaryFileLoader* loader, const BinaryNode* node, DataParseContext* context);
    static FrameData* decodeFrame(const BinaryFileLoader* loader, const BinaryNode* node, DataParseContext* context);
    static TextureData* decodeTexture(
        const BinaryFileLoader* loader, const BinaryNode* node, DataParseContext* context);
    static ContourData* decodeContour(
        const BinaryFileLoader* loader, const BinaryNode* node, DataParseContext* context);
    static void decodeNode(
        BaseData* node, const BinaryFileLoader* loader, const BinaryNode* binaryNode, DataParseContext* context);

private:
    DataReaderHelper() = default;

    // The paths read so far, in order.
    std::vector<std::string> _loadedFiles;
    std::mutex _fileReadMutex;
};

}  // namespace kite::editor
