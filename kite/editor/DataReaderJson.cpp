// The JSON form of the animation editor's export files: "armature_data" (skeletons), "animation_data"
// (movements with one key-frame track per bone), "texture_data" (sub-textures with collider outlines)
// and "config_file_path" (the sprite sheets). Every value is read through DictionaryHelper with the
// default the format gives it, so a file missing any key still loads.

#include "kite/editor/ArmatureDataManager.h"
#include "kite/editor/DataReaderHelper.h"
#include "kite/editor/DataReaderShared.h"
#include "kite/editor/DictionaryHelper.h"

#include "kite/core/Log.h"

#include <new>

namespace kite::editor {

namespace {

// Every read in this file goes through this shared DictionaryHelper.
DictionaryHelper& json()
{
    return *DictionaryHelper::getInstance();
}

// Gives unchanged when the helper returns null, so a record keeps the name it was built with
// instead of taking an empty one.
std::string textOf(const rapidjson::Value& value, const char* key, const std::string& unchanged)
{
    const char* text = json().getStringValue(value, key, nullptr);
    return text ? std::string(text) : unchanged;
}

// Calls decode for each element of the array under key; each record it makes is handed to add, which
// keeps its own reference, and then let go of.
template <class Decode, class Add>
void forEachElement(const rapidjson::Value& value, const char* key, Decode decode, Add add)
{
    // A missing key is counted as zero elements, so the loop body never runs.
    const int count = json().getArrayCount(value, key, 0);
    for (int i = 0; i < count; ++i) {
        auto* record = decode(json().getSubDictionaryAtIndex(value, key, i));
        // A record that could not be allocated is skipped, and the rest of the array is still
        // read.
        if (!record)
            continue;
        add(record);
        // add has taken its own reference by now, so dropping the decoder's reference leaves the
        // container as the only owner.
        record->release();
    }
}

}  // namespace

// The armature, animation and texture arrays are registered under the file's name, in that order.
// Sprite sheets come last and are loaded only when the manager auto-loads them.
void DataReaderHelper::addDataFromJsonCache(const std::string& fileContent, DataParseContext* context)
{
    size_t start = 0;
    // The size test requires at least three bytes. When the mark leads, parsing starts after it.
    if (fileContent.size() > 2 && fileContent.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    rapidjson::Document document;
    // Iterative: a deeply nested file cannot exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(fileContent.data() + start, fileContent.size() - start);
    if (document.HasParseError()) {
        log("Armature: \"%s\" is not valid JSON (error %d at byte %zu)", context->filename.c_str(),
            static_cast<int>(document.GetParseError()), document.GetErrorOffset() + start);
        return;
    }

    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    // Without a manager nothing can be registered, so nothing is decoded.
    if (!manager)
        return;
    // Must be set before any decode, because node and skin positions are multiplied by it; for
    // example, x 10 with content_scale 0.5 is stored as 5.
    context->contentScale = json().getFloatValue(document, "content_scale", 1.0f);

    // Armatures go first: each decodeArmature overwrites context->dataVersion, so the animation
    // pass reads with the version of the last armature.
    forEachElement(
        document, "armature_data", [&](const rapidjson::Value& value) { return decodeArmature(value, context); },
        [&](ArmatureData* armature) { manager->addArmatureData(armature->name, armature, context->filename); });
    forEachElement(
        document, "animation_data", [&](const rapidjson::Value& value) { return decodeAnimation(value, context); },
        [&](AnimationData* animation) { manager->addAnimationData(animation->name, animation, context->filename); });
    forEachElement(
        document, "texture_data", [](const rapidjson::Value& value) { return decodeTexture(value); },
        [&](TextureData* texture) { manager->addTextureData(texture->name, texture, context->filename); });

    if (!manager->isAutoLoadSpriteFile())
        return;
    const int sheets = json().getArrayCount(document, "config_file_path", 0);
    for (int i = 0; i < sheets; ++i) {
        const char* path = json().getStringValueFromArray(document, "config_file_path", i, nullptr);
        // A null entry ends the list, and the entries after it are not tried.
        if (!path)
            break;
        // The context goes along and carries the file's baseFilePath.
        reader::addSpriteSheet(path, context);
    }
}

// The version is copied into the context before the bones are read, because decodeNode uses it to
// choose where a bone's colour is found.
ArmatureData* DataReaderHelper::decodeArmature(const rapidjson::Value& value, DataParseContext* context)
{
    auto* armature = new (std::nothrow) ArmatureData();
    if (!armature)
        return nullptr;
    armature->init();
    armature->name = textOf(value, "name", armature->name);
    armature->dataVersion = json().getFloatValue(value, "version", 0.1f);
    context->dataVersion = armature->dataVersion;
    forEachElement(
        value, "bone_data", [&](const rapidjson::Value& bone) { return decodeBone(bone, context); },
        [&](BoneData* bone) { armature->addBoneData(bone); });
    return armature;
}

// Positions are scaled by contentScale; skew, scale and z are taken as written.
void DataReaderHelper::decodeNode(BaseData* node, const rapidjson::Value& value, DataParseContext* context)
{
    node->x = json().getFloatValue(value, "x", 0.0f) * context->contentScale;
    node->y = json().getFloatValue(value, "y", 0.0f) * context->contentScale;
    node->zOrder = json().getIntValue(value, "z", 0);
    node->skewX = json().getFloatValue(value, "kX", 0.0f);
    node->skewY = json().getFloatValue(value, "kY", 0.0f);
    node->scaleX = json().getFloatValue(value, "cX", 1.0f);
    node->scaleY = json().getFloatValue(value, "cY", 1.0f);

    // Newer files give the colour as a member, older ones as the node's first element.
    const rapidjson::Value& color = context->dataVersion >= VERSION_COLOR_READING
        ? json().getSubDictionary(value, "color")
        : json().getArrayElement(value, 0);
    // Only an object is read as a colour. When none is found, the node's colour fields and
    // hasColor are left as they were built.
    if (color.IsObject()) {
        node->a = json().getIntValue(color, "a", 255);
        node->r = json().getIntValue(color, "r", 255);
        node->g = json().getIntValue(color, "g", 255);
        node->b = json().getIntValue(color, "b", 255);
        node->hasColor = true;
    }
}

BoneData* DataReaderHelper::decodeBone(const rapidjson::Value& value, DataParseContext* context)
{
    auto* bone = new (std::nothrow) BoneData();
    if (!bone)
        return nullptr;
    bone->init();
    // The transform is read before the name and displays. Each display is added to the bone, which
    // keeps its own reference.
    decodeNode(bone, value, context);
    bone->name = textOf(value, "name", bone->name);
    bone->parentName = textOf(value, "parent", bone->parentName);
    forEachElement(
        value, "display_data", [&](const rapidjson::Value& display) { return decodeBoneDisplay(display, context); },
        [&](DisplayData* display) { bone->addDisplayData(display); });
    return bone;
}

DisplayData* DataReaderHelper::decodeBoneDisplay(const rapidjson::Value& value, DataParseContext* context)
{
    // A missing displayType makes the entry a sprite display.
    const int type = json().getIntValue(value, "displayType", CS_DISPLAY_SPRITE);
    DisplayData* display = nullptr;
    if (type == CS_DISPLAY_SPRITE) {
        auto* sprite = new (std::nothrow) SpriteDisplayData();
        if (!sprite)
            return nullptr;
        sprite->displayName = textOf(value, "name", sprite->displayName);
        // Only the first entry of skin_data is read; any further entries are ignored.
        const rapidjson::Value& skin = json().getArrayElement(json().getSubDictionary(value, "skin_data"), 0);
        if (json().isNotNull(skin)) {
            BaseData& data = sprite->skinData;
            data.x = json().getFloatValue(skin, "x", 0.0f) * context->contentScale;
            data.y = json().getFloatValue(skin, "y", 0.0f) * context->contentScale;
            data.scaleX = json().getFloatValue(skin, "cX", 1.0f);
            data.scaleY = json().getFloatValue(skin, "cY", 1.0f);
            // 1.0 rather than a node's 0: the files were exported against this default.
            data.skewX = json().getFloatValue(skin, "kX", 1.0f);
            data.skewY = json().getFloatValue(skin, "kY", 1.0f);
        }
        display = sprite;
    } else if (type == CS_DISPLAY_ARMATURE) {
        display = new (std::nothrow) ArmatureDisplayData();
        if (display)
            display->displayName = textOf(value, "name", display->displayName);
    } else if (type == CS_DISPLAY_PARTICLE) {
        display = new (std::nothrow) ParticleDisplayData();
        // A particle's name is the file's folder joined to the plist path: base "res/" and plist
        // "fire.plist" give "res/fire.plist". Without a plist member the name keeps its built
        // value.
        if (display && json().hasMember(value, "plist"))
            display->displayName = context->baseFilePath + textOf(value, "plist", "");
    } else {
        // An unknown type still yields a sprite record, but the unknown number is stored as its
        // displayType below.
        display = new (std::nothrow) SpriteDisplayData();
    }
    if (display)
        display->displayType = type;
    return display;
}

AnimationData* DataReaderHelper::decodeAnimation(const rapidjson::Value& value, DataParseContext* context)
{
    // The animation is built without checking that an armature of the same name exists.
    auto* animation = new (std::nothrow) AnimationData();
    if (!animation)
        return nullptr;
    animation->name = textOf(value, "name", animation->name);
    forEachElement(
        value, "mov_data", [&](const rapidjson::Value& movement) { return decodeMovement(movement, context); },
        [&](MovementData* movement) { animation->addMovement(movement); });
    return animation;
}

MovementData* DataReaderHelper::decodeMovement(const rapidjson::Value& value, DataParseContext* context)
{
    auto* movement = new (std::nothrow) MovementData();
    if (!movement)
        return nullptr;
    // A movement loops unless lp says otherwise.
    movement->loop = json().getBooleanValue(value, "lp", true);
    movement->durationTween = json().getIntValue(value, "drTW", 0);
    movement->durationTo = json().getIntValue(value, "to", 0);
    movement->duration = json().getIntValue(value, "dr", 0);
    // sc is read only when dr is present; a movement without dr gets scale 1 even if sc is given.
    movement->scale = json().hasMember(value, "dr") ? json().getFloatValue(value, "sc", 1.0f) : 1.0f;
    movement->tweenEasing = json().getIntValue(value, "twE", 0);
    movement->name = textOf(value, "name", movement->name);
    forEachElement(
        value, "mov_bone_data", [&](const rapidjson::Value& track) { return decodeMovementBone(track, context); },
        [&](MovementBoneData* track) { movement->addMovementBoneData(track); });
    return movement;
}

MovementBoneData* DataReaderHelper::decodeMovementBone(const rapidjson::Value& value, DataParseContext* context)
{
    auto* track = new (std::nothrow) MovementBoneData();
    if (!track)
        return nullptr;
    track->init();
    // The delay is read as a float, while the movement's durations are read as ints.
    track->delay = json().getFloatValue(value, "dl", 0.0f);
    track->name = textOf(value, "name", track->name);

    forEachElement(
        value, "frame_data", [&](const rapidjson::Value& frame) { return decodeFrame(frame, context); },
        [&](FrameData* frame) { reader::addVersionedFrame(track, frame, context); });
    reader::finishVersionedTrack(track, context);
    return track;
}

FrameData* DataReaderHelper::decodeFrame(const rapidjson::Value& value, DataParseContext* context)
{
    auto* frame = new (std::nothrow) FrameData();
    if (!frame)
        return nullptr;
    decodeNode(frame, value, context);
    frame->tweenEasing = json().getIntValue(value, "twE", 0);
    frame->displayIndex = json().getIntValue(value, "dI", 0);
    // The blend factors are cast to unsigned, so a negative value in the file wraps to a large
    // number.
    frame->blendFunc.src = static_cast<uint32_t>(json().getIntValue(value, "bd_src", 1));
    frame->blendFunc.dst = static_cast<uint32_t>(json().getIntValue(value, "bd_dst", 771));
    // A frame tweens unless tweenFrame is false.
    frame->isTween = json().getBooleanValue(value, "tweenFrame", true);
    frame->strEvent = textOf(value, "evt", frame->strEvent);
    // Data older than VERSION_COMBINED gives each frame a duration, and newer data gives a frame
    // index; whichever field is not read keeps its built value.
    if (context->dataVersion < VERSION_COMBINED)
        frame->duration = json().getIntValue(value, "dr", 1);
    else
        frame->frameID = json().getIntValue(value, "fi", 0);

    const int count = json().getArrayCount(value, "twEP", 0);
    // Easing parameters are set only when twEP has entries. A missing entry reads as 0, and the
    // vector is moved into the frame.
    if (count > 0) {
        std::vector<float> params(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            params[static_cast<size_t>(i)] = json().getFloatValueFromArray(value, "twEP", i, 0.0f);
        frame->setEasingParams(std::move(params));
    }
    return frame;
}

TextureData* DataReaderHelper::decodeTexture(const rapidjson::Value& value)
{
    auto* texture = new (std::nothrow) TextureData();
    if (!texture)
        return nullptr;
    // No context is passed here, so the width and height are not multiplied by contentScale.
    texture->init();
    texture->name = textOf(value, "name", texture->name);
    texture->width = json().getFloatValue(value, "width", 0.0f);
    texture->height = json().getFloatValue(value, "height", 0.0f);
    // 0 rather than the record's 0.5: the files were exported against this default.
    texture->pivotX = json().getFloatValue(value, "pX", 0.0f);
    texture->pivotY = json().getFloatValue(value, "pY", 0.0f);
    forEachElement(
        value, "contour_data", [](const rapidjson::Value& contour) { return decodeContour(contour); },
        [&](ContourData* contour) { texture->addContourData(contour); });
    return texture;
}

ContourData* DataReaderHelper::decodeContour(const rapidjson::Value& value)
{
    auto* contour = new (std::nothrow) ContourData();
    if (!contour)
        return nullptr;
    contour->init();
    // The file lists the points in the opposite order of the outline kept here. Not scaled.
    const int count = json().getArrayCount(value, "vertex", 0);
    // Walking from the last index to the first reverses the list: file points A, B, C are added as
    // C, B, A.
    for (int i = count - 1; i >= 0; --i) {
        const rapidjson::Value& point = json().getSubDictionaryAtIndex(value, "vertex", i);
        contour->addVertex(Vec2(json().getFloatValue(point, "x", 0.0f), json().getFloatValue(point, "y", 0.0f)));
    }
    return contour;
}

}  // namespace kite::editor
