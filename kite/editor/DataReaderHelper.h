#pragma once

#include "kite/core/Ref.h"
#include "kite/editor/ArmatureData.h"
#include "kite/editor/MovementData.h"
#include "kite/editor/TextureData.h"

#include <mutex>
#include <rapidjson/document.h>
#include <string>
#include <vector>

namespace kite::editor {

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
};

// Turns the animation editor's export files into armature records and registers them. Each path is
// read once (until removeConfigFile forgets it); the extension chooses the format: ".json" and
// ".ExportJson" are JSON, other kinds are not read here.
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

private:
    DataReaderHelper() = default;

    // The paths read so far, in order.
    std::vector<std::string> _loadedFiles;
    std::mutex _fileReadMutex;
};

}  // namespace kite::editor
