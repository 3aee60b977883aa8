// The packed tree form of the animation editor's export files (".csb"): the JSON tree, packed (see
// BinaryFileLoader). Values are texts: numbers are converted here, and a boolean is true only for "1".
// Members are visited in file order, so a "content_scale" acts only on the sections after it.

#include "kite/editor/ArmatureDataManager.h"
#include "kite/editor/BinaryFileLoader.h"
#include "kite/editor/DataReaderHelper.h"
#include "kite/editor/DataReaderShared.h"

#include "kite/core/Log.h"
#include "kite/core/Utils.h"

#include <cstring>
#include <new>

namespace kite::editor {

namespace {

// Exact, case-sensitive match of the member's name.
bool named(const BinaryFileLoader* loader, const BinaryNode& node, const char* name)
{
    return std::strcmp(node.getName(loader), name) == 0;
}

float floatOf(const BinaryFileLoader* loader, const BinaryNode& node)
{
    return static_cast<float>(utils::atof(node.getValue(loader)));
}

int intOf(const BinaryFileLoader* loader, const BinaryNode& node)
{
    return utils::atoi(node.getValue(loader));
}

// Only the exact text "1" is true. "true" and "2" both read as false.
bool boolOf(const BinaryFileLoader* loader, const BinaryNode& node)
{
    return std::strcmp(node.getValue(loader), "1") == 0;
}

// Calls decode for each element of the array node; each record it makes is handed to add, which keeps
// its own reference, and then let go of.
template <class Decode, class Add>
void forEachElement(const BinaryFileLoader* loader, const BinaryNode& array, Decode decode, Add add)
{
    // Elements whose decode returns null are skipped, and add is not called for them.
    for (const BinaryNode& element : BinaryMembers(loader, &array)) {
        auto* record = decode(&element);
        if (!record)
            continue;
        add(record);
        record->release();
    }
}

// Four members in the order a, r, g, b.
void readColor(const BinaryFileLoader* loader, const BinaryNode& color, BaseData* node)
{
    // Set before the shape check. A malformed colour member still marks the node coloured but
    // leaves its channels as they were.
    node->hasColor = true;
    const BinaryMembers channels(loader, &color);
    // Needs an object with exactly four members; a value of any other shape leaves the channels
    // alone.
    if (color.getType(loader) != BinaryNode::OBJECT || channels.size() != 4)
        return;
    node->a = intOf(loader, *channels.at(0));
    node->r = intOf(loader, *channels.at(1));
    node->g = intOf(loader, *channels.at(2));
    node->b = intOf(loader, *channels.at(3));
}

}  // namespace

// Reads one packed file into the armature data manager. The root's sections are walked in file
// order, and each armature, animation and texture is added under context->filename. Then, if
// sprite files load automatically, each non-empty "config_file_path" entry is added as a sprite
// sheet.
void DataReaderHelper::addDataFromBinaryCache(const unsigned char* fileContent, size_t size, DataParseContext* context)
{
    BinaryFileLoader loader;
    // A buffer the loader rejects is logged and adds nothing.
    if (!loader.readBinaryBuffer(fileContent, size)) {
        log("Armature: \"%s\" is not a packed tree file: %s", context->filename.c_str(), loader.getFailure().c_str());
        return;
    }
    const BinaryNode* root = loader.getRootNode();
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    if (root->getType(&loader) != BinaryNode::OBJECT) {
        log("Armature: \"%s\" holds no armature data (its root is not an object)", context->filename.c_str());
        return;
    }
    if (!manager)
        return;

    // Reset for each file, so a file without "content_scale" does not inherit an earlier file's
    // scale. With "content_scale" 0.5 appearing before the data sections, an x of 100 is stored as
    // 50.
    context->contentScale = 1.0f;
    const BinaryMembers sections(&loader, root);
    for (const BinaryNode& section : sections) {
        if (named(&loader, section, "content_scale")) {
            context->contentScale = floatOf(&loader, section);
        } else if (named(&loader, section, "armature_data")) {
            forEachElement(
                &loader, section, [&](const BinaryNode* node) { return decodeArmature(&loader, node, context); },
                [&](ArmatureData* armature) { manager->addArmatureData(armature->name, armature, context->filename); });
        } else if (named(&loader, section, "animation_data")) {
            forEachElement(
                &loader, section, [&](const BinaryNode* node) { return decodeAnimation(&loader, node, context); },
                [&](AnimationData* animation) {
                    manager->addAnimationData(animation->name, animation, context->filename);
                });
        } else if (named(&loader, section, "texture_data")) {
            forEachElement(
                &loader, section, [&](const BinaryNode* node) { return decodeTexture(&loader, node, context); },
                [&](TextureData* texture) { manager->addTextureData(texture->name, texture, context->filename); });
        }
    }

    // This second pass over the same sections means the position of "config_file_path" in the file
    // does not matter. Sprite sheets are added only after all data records.
    if (!manager->isAutoLoadSpriteFile())
        return;
    for (const BinaryNode& section : sections) {
        if (!named(&loader, section, "config_file_path"))
            continue;
        for (const BinaryNode& sheet : BinaryMembers(&loader, &section)) {
            const char* name = sheet.getValue(&loader);
            if (name[0] != '\0')
                reader::addSpriteSheet(name, context);
        }
    }
}

// Members are read by position: 1 the data version, 2 the name and 3 the bone array. An absent
// member is skipped.
ArmatureData* DataReaderHelper::decodeArmature(
    const BinaryFileLoader* loader, const BinaryNode* node, DataParseContext* context)
{
    auto* armature = new (std::nothrow) ArmatureData();
    if (!armature)
        return nullptr;
    armature->init();
    const BinaryMembers members(loader, node);
    if (const BinaryNode* version = members.at(1))
        armature->dataVersion = floatOf(loader, *version);
    // Copied into the context before the bones are decoded, so their colour handling uses it.
    // Frames in later "animation_data" sections also use the version of the last armature decoded
    // before them.
    context->dataVersion = armature->dataVersion;
    if (const BinaryNode* name = members.at(2))
        armature->name = name->getValue(loader);
    if (const BinaryNode* bones = members.at(3)) {
        forEachElement(
            loader, *bones, [&](const BinaryNode* bone) { return decodeBone(loader, bone, context); },
            [&](BoneData* bone) { armature->addBoneData(bone); });
    }
    return armature;
}

// Fills a node's transform from its named members. Only x and y are multiplied by the content
// scale; skew and scale are stored as given. For example, x "40" at content scale 0.5 gives 20,
// while cX "2" stays 2.
void DataReaderHelper::decodeNode(
    BaseData* node, const BinaryFileLoader* loader, const BinaryNode* binaryNode, DataParseContext* context)
{
    const BinaryMembers members(loader, binaryNode);
    for (const BinaryNode& member : members) {
        const char* name = member.getName(loader);
        if (std::strcmp(name, "x") == 0)
            node->x = floatOf(loader, member) * context->contentScale;
        else if (std::strcmp(name, "y") == 0)
            node->y = floatOf(loader, member) * context->contentScale;
        else if (std::strcmp(name, "z") == 0)
            node->zOrder = intOf(loader, member);
        else if (std::strcmp(name, "kX") == 0)
            node->skewX = floatOf(loader, member);
        else if (std::strcmp(name, "kY") == 0)
            node->skewY = floatOf(loader, member);
        else if (std::strcmp(name, "cX") == 0)
            node->scaleX = floatOf(loader, member);
        else if (std::strcmp(name, "cY") == 0)
            node->scaleY = floatOf(loader, member);
        else if (std::strcmp(name, "color") == 0 && context->dataVersion >= VERSION_COLOR_READING)
            readColor(loader, member, node);
    }
    // Older files give the colour as the node's first member.
    const BinaryNode* first = members.at(0);
    // Files older than the colour version take the colour from member 0 whatever its name, but
    // only when it has children.
    if (context->dataVersion < VERSION_COLOR_READING && first && first->getChildNum() > 0)
        readColor(loader, *first, node);
}

// The transform comes from decodeNode. A second pass then reads the name, the parent name and each
// display in order.
BoneData* DataReaderHelper::decodeBone(
    const BinaryFileLoader* loader, const BinaryNode* node, DataParseContext* context)
{
    auto* bone = new (std::nothrow) BoneData();
    if (!bone)
        return nullptr;
    bone->init();
    decodeNode(bone, loader, node, context);
    for (const BinaryNode& member : BinaryMembers(loader, node)) {
        if (named(loader, member, "name")) {
            bone->name = member.getValue(loader);
        } else if (named(loader, member, "parent")) {
            bone->parentName = member.getValue(loader);
        } else if (named(loader, member, "display_data")) {
            forEachElement(
                loader, member, [&](const BinaryNode* display) { return decodeBoneDisplay(loader, display, context); },
                [&](DisplayData* display) { bone->addDisplayData(display); });
        }
    }
    return bone;
}

DisplayData* DataReaderHelper::decodeBoneDisplay(
    const BinaryFileLoader* loader, const BinaryNode* node, DataParseContext* context)
{
    const BinaryMembers members(loader, node);
    const BinaryNode* typeMember = members.at(1);
    // Member 1 must be "displayType". If it is not, null is returned and forEachElement skips this
    // display. Member 0 supplies the display name.
    if (!typeMember || !named(loader, *typeMember, "displayType"))
        return nullptr;
    const int type = intOf(loader, *typeMember);
    const char* name = members.at(0)->getValue(loader);

    DisplayData* display = nullptr;
    if (type == CS_DISPLAY_SPRITE) {
        auto* sprite = new (std::nothrow) SpriteDisplayData();
        if (!sprite)
            return nullptr;
        sprite->displayName = name;
        const BinaryNode* skins = members.at(2);
        // Only the first skin of member 2 is read. Its x and y are scaled like bone positions, and
        // its scale and skew are stored as given.
        const BinaryNode* skin = skins ? BinaryMembers(loader, skins).at(0) : nullptr;
        if (skin) {
            BaseData& data = sprite->skinData;
            for (const BinaryNode& member : BinaryMembers(loader, skin)) {
                const char* key = member.getName(loader);
                if (std::strcmp(key, "x") == 0)
                    data.x = floatOf(loader, member) * context->contentScale;
                else if (std::strcmp(key, "y") == 0)
                    data.y = floatOf(loader, member) * context->contentScale;
                else if (std::strcmp(key, "cX") == 0)
                    data.scaleX = floatOf(loader, member);
                else if (std::strcmp(key, "cY") == 0)
                    data.scaleY = floatOf(loader, member);
                else if (std::strcmp(key, "kX") == 0)
                    data.skewX = floatOf(loader, member);
                else if (std::strcmp(key, "kY") == 0)
                    data.skewY = floatOf(loader, member);
            }
        }
        display = sprite;
    } else if (type == CS_DISPLAY_ARMATURE) {
        display = new (std::nothrow) ArmatureDisplayData();
        if (display)
            display->displayName = name;
    } else if (type == CS_DISPLAY_PARTICLE) {
        display = new (std::nothrow) ParticleDisplayData();
        // The particle's name is the plist path prefixed with context->baseFilePath. If there are
        // several "plist" members, the last one wins.
        for (const BinaryNode& member : members) {
            if (display && named(loader, member, "plist"))
                display->displayName = context->baseFilePath + member.getValue(loader);
        }
    } else {
        // An unknown type gets an empty sprite display but keeps its own displayType number.
        display = new (std::nothrow) SpriteDisplayData();
    }
    if (display)
        display->displayType = type;
    return display;
}

AnimationData* DataReaderHelper::decodeAnimation(
    const BinaryFileLoader* loader, const BinaryNode* node, DataParseContext* context)
{
    auto* animation = new (std::nothrow) AnimationData();
    if (!animation)
        return nullptr;
    for (const BinaryNode& member : BinaryMembers(loader, node)) {
        if (named(loader, member, "name")) {
            animation->name = member.getValue(loader);
        } else if (named(loader, member, "mov_data")) {
            forEachElement(
                loader, member, [&](const BinaryNode* movement) { return decodeMovement(loader, movement, context); },
                [&](MovementData* movement) { animation->addMovement(movement); });
        }
    }
    return animation;
}

MovementData* DataReaderHelper::decodeMovement(
    const BinaryFileLoader* loader, const BinaryNode* node, DataParseContext* context)
{
    auto* movement = new (std::nothrow) MovementData();
    if (!movement)
        return nullptr;
    // Stays 1 when the file has no "sc" member.
    movement->scale = 1.0f;
    for (const BinaryNode& member : BinaryMembers(loader, node)) {
        const char* name = member.getName(loader);
        if (std::strcmp(name, "name") == 0)
            movement->name = member.getValue(loader);
        else if (std::strcmp(name, "lp") == 0)
            movement->loop = boolOf(loader, member);
        else if (std::strcmp(name, "drTW") == 0)
            movement->durationTween = intOf(loader, member);
        else if (std::strcmp(name, "to") == 0)
            movement->durationTo = intOf(loader, member);
        else if (std::strcmp(name, "dr") == 0)
            movement->duration = intOf(loader, member);
        else if (std::strcmp(name, "twE") == 0)
            movement->tweenEasing = intOf(loader, member);
        else if (std::strcmp(name, "sc") == 0)
            movement->scale = floatOf(loader, member);
        else if (std::strcmp(name, "mov_bone_data") == 0)
            forEachElement(
                loader, member, [&](const BinaryNode* track) { return decodeMovementBone(loader, track, context); },
                [&](MovementBoneData* track) { movement->addMovementBoneData(track); });
    }
    return movement;
}

MovementBoneData* DataReaderHelper::decodeMovementBone(
    const BinaryFileLoader* loader, const BinaryNode* node, DataParseContext* context)
{
    auto* track = new (std::nothrow) MovementBoneData();
    if (!track)
        return nullptr;
    track->init();
    for (const BinaryNode& member : BinaryMembers(loader, node)) {
        if (named(loader, member, "name")) {
            track->name = member.getValue(loader);
        } else if (named(loader, member, "dl")) {
            track->delay = floatOf(loader, member);
        } else if (named(loader, member, "frame_data")) {
            forEachElement(
                loader, member, [&](const BinaryNode* frame) { return decodeFrame(loader, frame, context); },
                [&](FrameData* frame) { reader::addVersionedFrame(track, frame, context); });
        }
    }
    // Every frame goes through addVersionedFrame as it is read. Once all frames are in, the track
    // is finished with the same context.
    reader::finishVersionedTrack(track, context);
    return track;
}

FrameData* DataReaderHelper::decodeFrame(
    const BinaryFileLoader* loader, const BinaryNode* node, DataParseContext* context)
{
    auto* frame = new (std::nothrow) FrameData();
    if (!frame)
        return nullptr;
    // The transform is read first. The frame's own fields follow in a second pass over the same
    // members.
    decodeNode(frame, loader, node, context);
    for (const BinaryNode& member : BinaryMembers(loader, node)) {
        const char* name = member.getName(loader);
        if (std::strcmp(name, "twE") == 0) {
            frame->tweenEasing = intOf(loader, member);
        } else if (std::strcmp(name, "dI") == 0) {
            frame->displayIndex = intOf(loader, member);
        } else if (std::strcmp(name, "bd_src") == 0) {
            frame->blendFunc.src = static_cast<uint32_t>(intOf(loader, member));
        } else if (std::strcmp(name, "bd_dst") == 0) {
            frame->blendFunc.dst = static_cast<uint32_t>(intOf(loader, member));
        } else if (std::strcmp(name, "tweenFrame") == 0) {
            frame->isTween = boolOf(loader, member);
        } else if (std::strcmp(name, "evt") == 0) {
            frame->strEvent = member.getValue(loader);
        } else if (std::strcmp(name, "dr") == 0 && context->dataVersion < VERSION_COMBINED) {
            frame->duration = intOf(loader, member);
        } else if (std::strcmp(name, "fi") == 0 && context->dataVersion >= VERSION_COMBINED) {
            frame->frameID = intOf(loader, member);
        } else if (std::strcmp(name, "twEP") == 0 && member.getChildNum() > 0) {
            std::vector<float> params;
            for (const BinaryNode& param : BinaryMembers(loader, &member))
                params.push_back(floatOf(loader, param));
            frame->setEasingParams(std::move(params));
        }
    }
    return frame;
}

TextureData* DataReaderHelper::decodeTexture(
    const BinaryFileLoader* loader, const BinaryNode* node, DataParseContext* context)
{
    auto* texture = new (std::nothrow) TextureData();
    if (!texture)
        return nullptr;
    texture->init();
    for (const BinaryNode& member : BinaryMembers(loader, node)) {
        const char* name = member.getName(loader);
        if (std::strcmp(name, "name") == 0)
            texture->name = member.getValue(loader);
        else if (std::strcmp(name, "width") == 0)
            texture->width = floatOf(loader, member);
        else if (std::strcmp(name, "height") == 0)
            texture->height = floatOf(loader, member);
        else if (std::strcmp(name, "pX") == 0)
            texture->pivotX = floatOf(loader, member);
        else if (std::strcmp(name, "pY") == 0)
            texture->pivotY = floatOf(loader, member);
        else if (std::strcmp(name, "contour_data") == 0)
            forEachElement(
                loader, member, [&](const BinaryNode* contour) { return decodeContour(loader, contour, context); },
                [&](ContourData* contour) { texture->addContourData(contour); });
    }
    return texture;
}

ContourData* DataReaderHelper::decodeContour(
    const BinaryFileLoader* loader, const BinaryNode* node, DataParseContext* /*context*/)
{
    auto* contour = new (std::nothrow) ContourData();
    if (!contour)
        return nullptr;
    contour->init();
    for (const BinaryNode& member : BinaryMembers(loader, node)) {
        if (!named(loader, member, "vertex"))
            continue;
        // The file lists the points in the opposite order of the outline kept here. Not scaled.
        const BinaryMembers points(loader, &member);
        // Points are walked from last to first, so file points A, B, C are stored as C, B, A. A
        // missing coordinate reads as 0.
        for (int i = points.size() - 1; i >= 0; --i) {
            const BinaryMembers coordinates(loader, points.at(i));
            const BinaryNode* x = coordinates.at(0);
            const BinaryNode* y = coordinates.at(1);
            contour->addVertex(Vec2(x ? floatOf(loader, *x) : 0.0f, y ? floatOf(loader, *y) : 0.0f));
        }
        // Only the first "vertex" member is read; any later one is ignored.
        break;
    }
    return contour;
}

}  // namespace kite::editor
