// The XML form of the animation editor's export files: "armatures" (skeletons with their displays),
// "animations" (movements whose key frames each carry a length, positions with y pointing down and
// skews in degrees) and "TextureAtlas" (sub-textures with pivots in pixels and collider outlines).
// An attribute that is absent leaves the record's own default.

#include "kite/editor/ArmatureDataManager.h"
#include "kite/editor/DataReaderHelper.h"
#include "kite/editor/DataReaderShared.h"
#include "kite/editor/TransformHelper.h"

#include "kite/core/Log.h"
#include "kite/core/Utils.h"

#include <GLES2/gl2.h>
#include <cstring>
#include <new>
#include <tinyxml2.h>
#include <vector>

namespace kite::editor {

namespace {

using tinyxml2::XMLElement;

// The XML form gives skews in degrees, y growing downwards.
constexpr float kDegreesToRadians = 0.017453292f;
// From this tool version on, positions and pivots are "kite_x", "kite_y", "kite_pX", "kite_pY".
constexpr float kToolVersionRenamedPositions = 2.0f;

// An absent attribute leaves target as it was.
void readText(const XMLElement* element, const char* name, std::string& target)
{
    if (const char* text = element->Attribute(name))
        target = text;
}

// tinyxml2 writes target only on success, so a missing or unparsable value keeps the default.
void readFloat(const XMLElement* element, const char* name, float& target)
{
    element->QueryFloatAttribute(name, &target);
}

void readInt(const XMLElement* element, const char* name, int32_t& target)
{
    // The value is read as a double, so "12.7" is accepted too, and then passed through
    // utils::truncatedToInt. Text that is not a number leaves target unchanged.
    double value = 0.0;
    if (element->QueryDoubleAttribute(name, &value) == tinyxml2::XML_SUCCESS)
        target = utils::truncatedToInt(value);
}

int intOr(const XMLElement* element, const char* name, int32_t fallback)
{
    // fallback is the function's own copy, so it is returned either as read or untouched.
    readInt(element, name, fallback);
    return fallback;
}

// "twE": "NaN" means no easing; 2 is stored as 3 (the tool's two names of one curve).
void readEasing(const XMLElement* element, int32_t& target)
{
    const char* text = element->Attribute("twE");
    if (!text)
        return;
    if (std::strcmp(text, "NaN") == 0) {
        target = 0;
        return;
    }
    // Any other text that is not a number leaves the previous easing in place.
    readInt(element, "twE", target);
    if (target == 2)
        target = 3;
}

const char* positionName(const DataParseContext* context, const char* oldName, const char* newName)
{
    // A root version of 2.0 or more selects the "kite_" names. An older version, or none (read as
    // 0), selects "x", "y", "pX" and "pY".
    return context->xmlToolVersion >= kToolVersionRenamedPositions ? newName : oldName;
}

// The position and skews of a key frame in the engine's axes: y up, skews in radians.
void readPose(const XMLElement* element, BaseData& pose, const DataParseContext* context)
{
    readFloat(element, positionName(context, "x", "kite_x"), pose.x);
    // y is negated only when it was read, so a default y is never flipped. For the skews, kX 90
    // becomes about 1.5708, while kY is converted with the opposite sign.
    if (element->QueryFloatAttribute(positionName(context, "y", "kite_y"), &pose.y) == tinyxml2::XML_SUCCESS)
        pose.y = -pose.y;
    if (element->QueryFloatAttribute("kX", &pose.skewX) == tinyxml2::XML_SUCCESS)
        pose.skewX *= kDegreesToRadians;
    if (element->QueryFloatAttribute("kY", &pose.skewY) == tinyxml2::XML_SUCCESS)
        pose.skewY *= -kDegreesToRadians;
}

BlendFunc blendOfMode(int mode)
{
    // Any mode number other than these three gives premultiplied alpha.
    switch (mode) {
    case 3:  // multiply
        return { GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA };
    case 5:  // screen
        return { GL_ONE, GL_ONE_MINUS_SRC_COLOR };
    case 8:  // add
        return { GL_SRC_ALPHA, GL_ONE };
    default:
        return BlendFunc::ALPHA_PREMULTIPLIED;
    }
}

// The colour transform is an offset plus a percentage of full intensity per channel.
void readColorTransform(const XMLElement* transform, BaseData& node)
{
    const auto channel = [transform](const char* offset, const char* percent) {
        // offset defaults to 100 and percent to 0. For example, aM 50 with a 0 gives 127.5 before
        // utils::truncatedToInt, and an element with neither attribute gives 100. hasColor is set
        // even then.
        return utils::truncatedToInt(2.55 * intOr(transform, percent, 0) + intOr(transform, offset, 100));
    };
    node.a = channel("a", "aM");
    node.r = channel("r", "rM");
    node.g = channel("g", "gM");
    node.b = channel("b", "bM");
    node.hasColor = true;
}

const XMLElement* trackNamed(const XMLElement* movement, const std::string& name)
{
    // The first track of that name wins. The scan is repeated for each track, so a movement costs
    // time that grows with the square of its track count.
    for (const XMLElement* track = movement->FirstChildElement("b"); track; track = track->NextSiblingElement("b")) {
        const char* trackName = track->Attribute("name");
        if (trackName && name == trackName)
            return track;
    }
    return nullptr;
}

// Calls decode for each child element of the given name; each record it makes is handed to add, which
// keeps its own reference, and then let go of.
template <class Decode, class Add> void forEachChild(const XMLElement* parent, const char* name, Decode decode, Add add)
{
    // A missing section gives a null parent and adds nothing. A record that decode fails to make
    // is skipped.
    if (!parent)
        return;
    for (const XMLElement* child = parent->FirstChildElement(name); child; child = child->NextSiblingElement(name)) {
        auto* record = decode(child);
        if (!record)
            continue;
        add(record);
        record->release();
    }
}

}  // namespace

void DataReaderHelper::addDataFromCache(const std::string& fileContent, DataParseContext* context)
{
    tinyxml2::XMLDocument document;
    // The length is passed, so the content needs no terminating zero.
    if (document.Parse(fileContent.data(), fileContent.size()) != tinyxml2::XML_SUCCESS) {
        log("Armature: \"%s\" is not valid XML (%s at line %d)", context->filename.c_str(), document.ErrorName(),
            document.ErrorLineNum());
        return;
    }
    const XMLElement* root = document.RootElement();
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    // A document without a root element, or no registry, adds nothing and logs nothing.
    if (!root || !manager)
        return;
    // This is reset for each file so one file's tool version never carries into the next. Without
    // a version attribute the old attribute names are used.
    context->xmlToolVersion = 0.0f;
    readFloat(root, "version", context->xmlToolVersion);

    // Armatures are registered before animations, because decodeAnimation looks its armature up in
    // the registry by name.
    forEachChild(
        root->FirstChildElement("armatures"), "armature",
        [&](const XMLElement* element) { return decodeArmature(element, context); },
        [&](ArmatureData* armature) { manager->addArmatureData(armature->name, armature, context->filename); });
    forEachChild(
        root->FirstChildElement("animations"), "animation",
        [&](const XMLElement* element) { return decodeAnimation(element, context); },
        [&](AnimationData* animation) { manager->addAnimationData(animation->name, animation, context->filename); });
    forEachChild(
        root->FirstChildElement("TextureAtlas"), "SubTexture",
        [&](const XMLElement* element) { return decodeTexture(element, context); },
        [&](TextureData* texture) { manager->addTextureData(texture->name, texture, context->filename); });
}

ArmatureData* DataReaderHelper::decodeArmature(const XMLElement* element, DataParseContext* context)
{
    auto* armature = new (std::nothrow) ArmatureData();
    if (!armature)
        return nullptr;
    armature->init();
    readText(element, "name", armature->name);
    forEachChild(
        element, "b", [&](const XMLElement* bone) { return decodeBone(bone, context); },
        [&](BoneData* bone) { armature->addBoneData(bone); });
    return armature;
}

BoneData* DataReaderHelper::decodeBone(const XMLElement* element, DataParseContext* context)
{
    auto* bone = new (std::nothrow) BoneData();
    if (!bone)
        return nullptr;
    bone->init();
    readText(element, "name", bone->name);
    readText(element, "parent", bone->parentName);
    readInt(element, "z", bone->zOrder);
    forEachChild(
        element, "d", [&](const XMLElement* display) { return decodeBoneDisplay(display, context); },
        [&](DisplayData* display) { bone->addDisplayData(display); });
    return bone;
}

DisplayData* DataReaderHelper::decodeBoneDisplay(const XMLElement* element, DataParseContext* /*context*/)
{
    DisplayData* display = nullptr;
    // This form only ever makes sprite or armature displays, never particle ones.
    if (intOr(element, "isArmature", 0) != 0)
        display = new (std::nothrow) ArmatureDisplayData();
    else
        display = new (std::nothrow) SpriteDisplayData();
    // A failed allocation returns null, which forEachChild skips.
    if (display)
        readText(element, "name", display->displayName);
    return display;
}

AnimationData* DataReaderHelper::decodeAnimation(const XMLElement* element, DataParseContext* context)
{
    // The animation shares its armature's name. That armature may come from this file or from one
    // registered earlier.
    std::string name;
    readText(element, "name", name);
    // The tracks are read against the skeleton's bones, so the armature must be known first.
    const ArmatureData* armature = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!armature) {
        log("Armature: \"%s\": the animation \"%s\" names no registered armature; it is left out",
            context->filename.c_str(), name.c_str());
        return nullptr;
    }
    auto* animation = new (std::nothrow) AnimationData();
    if (!animation)
        return nullptr;
    animation->name = name;
    forEachChild(
        element, "mov", [&](const XMLElement* movement) { return decodeMovement(movement, armature, context); },
        [&](MovementData* movement) { animation->addMovement(movement); });
    return animation;
}

MovementData* DataReaderHelper::decodeMovement(
    const XMLElement* element, const ArmatureData* armature, DataParseContext* context)
{
    auto* movement = new (std::nothrow) MovementData();
    if (!movement)
        return nullptr;
    readText(element, "name", movement->name);
    readInt(element, "dr", movement->duration);
    readInt(element, "to", movement->durationTo);
    readInt(element, "drTW", movement->durationTween);
    // loop is set only when "lp" is present, so the record's default stays otherwise.
    if (element->Attribute("lp"))
        movement->loop = intOr(element, "lp", 0) != 0;
    readEasing(element, movement->tweenEasing);

    for (const XMLElement* track = element->FirstChildElement("b"); track; track = track->NextSiblingElement("b")) {
        std::string boneName;
        readText(track, "name", boneName);
        // For duplicate bone names only the first track is read.
        if (movement->getMovementBoneData(boneName))
            continue;
        // A track of a bone the skeleton does not have could never be played.
        const BoneData* bone = armature->getBoneData(boneName);
        if (!bone)
            continue;
        // Root bones, and bones whose parent has no track in this movement, get no parent track,
        // so their frames stay as read.
        const XMLElement* parentTrack = bone->parentName.empty() ? nullptr : trackNamed(element, bone->parentName);
        MovementBoneData* data = decodeMovementBone(track, parentTrack, context);
        if (!data)
            continue;
        movement->addMovementBoneData(data);
        data->release();
    }
    return movement;
}

MovementBoneData* DataReaderHelper::decodeMovementBone(
    const XMLElement* element, const XMLElement* parentTrack, DataParseContext* context)
{
    auto* track = new (std::nothrow) MovementBoneData();
    if (!track)
        return nullptr;
    track->init();
    readText(element, "name", track->name);
    readFloat(element, "sc", track->scale);
    // A positive delay is moved back by one: dl 3 gives 2, while dl 0 or a negative value is kept.
    if (element->QueryFloatAttribute("dl", &track->delay) == tinyxml2::XML_SUCCESS && track->delay > 0.0f)
        track->delay -= 1.0f;

    std::vector<const XMLElement*> parentFrames;
    if (parentTrack) {
        for (const XMLElement* f = parentTrack->FirstChildElement("f"); f; f = f->NextSiblingElement("f"))
            parentFrames.push_back(f);
    }
    // Each frame is made relative to the parent's frame whose span holds the frame's start (or the
    // parent's last frame when none does).
    size_t nextParent = 0;
    float parentStart = 0.0f;
    int32_t parentLength = 0;
    const XMLElement* parentFrame = nullptr;
    for (const XMLElement* f = element->FirstChildElement("f"); f; f = f->NextSiblingElement("f")) {
        const float start = track->duration;
        // The parent index only moves forward. For example, with parent lengths 4 and 6 and child
        // lengths 2, 3 and 5, the starts 0 and 2 fall in the first span [0,4), and start 5 moves
        // on to the second span [4,10). A parent frame without "dr" keeps the previous frame's
        // length.
        while (nextParent < parentFrames.size()
            && (!parentFrame || start < parentStart || start >= parentStart + static_cast<float>(parentLength))) {
            parentFrame = parentFrames[nextParent++];
            parentStart += static_cast<float>(parentLength);
            readInt(parentFrame, "dr", parentLength);
        }
        // A frame that cannot be made adds no length, so the frames after it start earlier.
        FrameData* frame = decodeFrame(f, parentFrame, context);
        if (!frame)
            continue;
        reader::appendFrameByLength(track, frame);
        frame->release();
    }
    // XML frames always carry lengths and degrees, so every XML track is closed and unwrapped
    // whatever the data version.
    reader::finishTrack(track, true, true);
    return track;
}

FrameData* DataReaderHelper::decodeFrame(
    const XMLElement* element, const XMLElement* parentFrame, DataParseContext* context)
{
    auto* frame = new (std::nothrow) FrameData();
    if (!frame)
        return nullptr;
    readText(element, "mov", frame->strMovement);
    readText(element, "evt", frame->strEvent);
    readText(element, "sd", frame->strSound);
    readText(element, "sdE", frame->strSoundEffect);
    element->QueryBoolAttribute("tweenFrame", &frame->isTween);

    readPose(element, *frame, context);
    readFloat(element, "cX", frame->scaleX);
    readFloat(element, "cY", frame->scaleY);
    readInt(element, "dr", frame->duration);
    readInt(element, "dI", frame->displayIndex);
    readInt(element, "z", frame->zOrder);
    readFloat(element, "twR", frame->tweenRotate);
    // The blend is changed only when "bd" is present.
    if (element->Attribute("bd"))
        frame->blendFunc = blendOfMode(intOr(element, "bd", 0));
    if (const XMLElement* transform = element->FirstChildElement("colorTransform"))
        readColorTransform(transform, *frame);
    readEasing(element, frame->tweenEasing);

    if (parentFrame) {
        // The parent's pose goes through the same axis and unit conversion as the frame's.
        // Attributes it lacks keep BaseData's defaults.
        BaseData parent;
        readPose(parentFrame, parent, context);
        TransformHelper::transformFromParent(*frame, parent);
    }
    return frame;
}

TextureData* DataReaderHelper::decodeTexture(const XMLElement* element, DataParseContext* context)
{
    auto* texture = new (std::nothrow) TextureData();
    if (!texture)
        return nullptr;
    texture->init();
    readText(element, "name", texture->name);
    float pivotX = 0.0f;
    float pivotY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    readFloat(element, positionName(context, "pX", "kite_pX"), pivotX);
    readFloat(element, positionName(context, "pY", "kite_pY"), pivotY);
    // For example, width 100 with pX 25 gives pivotX 0.25. Height 80 with pY 20 gives pivotY
    // (80-20)/80 = 0.75, since the engine counts y from the bottom.
    readFloat(element, "width", width);
    readFloat(element, "height", height);
    // The pivot is given in pixels from the top left; an image of no size keeps the centre.
    if (width != 0.0f)
        texture->pivotX = pivotX / width;
    if (height != 0.0f)
        texture->pivotY = (height - pivotY) / height;
    forEachChild(
        element, "con", [&](const XMLElement* contour) { return decodeContour(contour, context); },
        [&](ContourData* contour) { texture->addContourData(contour); });
    return texture;
}

ContourData* DataReaderHelper::decodeContour(const XMLElement* element, DataParseContext* /*context*/)
{
    auto* contour = new (std::nothrow) ContourData();
    if (!contour)
        return nullptr;
    contour->init();
    for (const XMLElement* vertex = element->FirstChildElement("con_vt"); vertex;
         vertex = vertex->NextSiblingElement("con_vt")) {
        float x = 0.0f;
        float y = 0.0f;
        readFloat(vertex, "x", x);
        readFloat(vertex, "y", y);
        // Outline y is flipped like the poses, so outlines match the engine's upward y.
        contour->addVertex(Vec2(x, -y));
    }
    return contour;
}

}  // namespace kite::editor
