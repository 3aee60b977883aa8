// The node readers of the editor's project descriptions: plain nodes, sprites, particle systems and
// tile maps from their option tables.

#include "kite/editor/NodeReader.h"

#include "kite/editor/ActionTimelineData.h"
#include "kite/editor/LayoutTables.h"
#include "kite/scene/ParticleSystemQuad.h"
#include "kite/scene/Sprite.h"
#include "kite/scene/TMXTiledMap.h"

namespace kite::editor {

namespace {

// Registration objects at namespace scope, one for each reader here, each under its reader's class
// name.
const ReaderRegistration<NodeReader> nodeRegistration("NodeReader");
const ReaderRegistration<SingleNodeReader> singleNodeRegistration("SingleNodeReader");
const ReaderRegistration<SpriteReader> spriteRegistration("SpriteReader");
const ReaderRegistration<ParticleReader> particleRegistration("ParticleReader");
const ReaderRegistration<GameMapReader> gameMapRegistration("GameMapReader");

// The first "FileData" child of the element, or null.
const tinyxml2::XMLElement* fileDataOf(const tinyxml2::XMLElement* element)
{
    const tinyxml2::XMLElement* found = nullptr;
    xml::forEachChild(element, [&](const tinyxml2::XMLElement* child) {
        // The !found test keeps the first match, whereas xml::childrenNamed keeps the last; the
        // walk still ends at "Children".
        if (!found && xml::named(child, "FileData"))
            found = child;
    });
    return found;
}

// The table of node options and a resource that particle systems and tile maps share: T is
// ParticleSystemOptions or GameMapOptions.
template <class T, class Builder>
flatbuffers::Offset<flatbuffers::Table> writeFileNode(
    const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder)
{
    // The node options and the resource are both written before the Builder starts the table,
    // because FlatBuffers forbids creating other objects while a table is under construction.
    const auto nodeOptions = NodeReader::getInstance()->createOptionsWithFlatBuffers(element, builder);
    // ALWAYS_FILE ignores "Type", so the stored resource type is 0 and no sheet is listed.
    const auto file = xml::writeResource(*builder, fileDataOf(element), xml::ResourceTypeRule::ALWAYS_FILE);
    Builder options(*builder);
    options.add_nodeOptions(flatbuffers::Offset<tables::WidgetOptions>(nodeOptions.o));
    options.add_fileNameData(file);
    return flatbuffers::Offset<flatbuffers::Table>(options.Finish().o);
}

// A node of a file-made class from a table of node options and a file: only a file (type 0) with a
// path; null when there is none or it does not load.
template <class N, class T> Node* createFileNode(const flatbuffers::Table* table)
{
    const auto* options = optionsAs<T>(table);
    const auto* file = orEmpty(options->fileNameData());
    // Example: a missing file table reads as the empty one, which has no path, so textOf gives ""
    // and the function returns null without calling create.
    if (file->resourceType() != 0 || !*textOf(file->path()))
        return nullptr;
    // N::create loads from the stored path; the node options are applied only to a node it
    // returned.
    N* node = N::create(file->path()->str());
    if (node)
        NodeReader::getInstance()->setPropsWithFlatBuffers(node, asTable(options->nodeOptions()));
    return node;
}

}  // namespace

flatbuffers::Offset<flatbuffers::Table> NodeReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder)
{
    return flatbuffers::Offset<flatbuffers::Table>(xml::writeWidgetOptions(*builder, element, false).o);
}

void NodeReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* table)
{
    // Every property a new node has already is left alone.
    const auto* options = optionsAs<tables::WidgetOptions>(table);
    // Name, position, content size, colour, tag and user object are set on every call. Scale,
    // skew, anchor, z order, visibility and opacity are set only when the table differs from the
    // defaults checked below.
    node->setName(textOf(options->name()));
    node->setPosition(vectorOr(options->position(), Vec2::ZERO));
    const Vec2 scale = vectorOr(options->scale(), Vec2(1, 1));
    // Example: a table with no scale structure reads as (1, 1), so neither setter runs and the
    // node keeps its own scale.
    if (scale.x != 1.0f)
        node->setScaleX(scale.x);
    if (scale.y != 1.0f)
        node->setScaleY(scale.y);
    const Vec2 skew = vectorOr(options->rotationSkew(), Vec2::ZERO);
    if (skew.x != 0.0f)
        node->setRotationSkewX(skew.x);
    if (skew.y != 0.0f)
        node->setRotationSkewY(skew.y);
    const Vec2 anchor = vectorOr(options->anchorPoint(), Vec2::ZERO);
    // A missing anchor structure reads as (0, 0), which differs from (0.5, 0.5), so such a node
    // has its anchor set to (0, 0).
    if (anchor != Vec2(0.5f, 0.5f))
        node->setAnchorPoint(anchor);
    if (options->zOrder() != 0)
        node->setLocalZOrder(options->zOrder());
    // Visibility is only ever turned off here, never on.
    if (!options->visible())
        node->setVisible(false);
    node->setContentSize(sizeOr(options->size(), Size::ZERO));
    if (options->alpha() != 255)
        node->setOpacity(options->alpha());
    node->setColor(colorOr(options->color(), Color3B(255, 255, 255)));
    node->setTag(options->tag());
    // The user object is replaced by timeline data that holds the table's action tag.
    node->setUserObject(timeline::ActionTimelineData::create(options->actionTag()));
    // Colour and opacity cascade to children on every node read here.
    node->setCascadeColorEnabled(true);
    node->setCascadeOpacityEnabled(true);
}

Node* NodeReader::createNodeWithFlatBuffers(const flatbuffers::Table* options)
{
    // The null check guards setPropsWithFlatBuffers; a null node is returned as is.
    Node* node = Node::create();
    if (node)
        setPropsWithFlatBuffers(node, options);
    return node;
}

flatbuffers::Offset<flatbuffers::Table> SingleNodeReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder)
{
    const auto nodeOptions = NodeReader::getInstance()->createOptionsWithFlatBuffers(element, builder);
    return flatbuffers::Offset<flatbuffers::Table>(
        tables::CreateSingleNodeOptions(*builder, flatbuffers::Offset<tables::WidgetOptions>(nodeOptions.o)).o);
}

void SingleNodeReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* table)
{
    // A table that lacks nodeOptions passes null, which NodeReader's optionsAs turns into the
    // empty table.
    NodeReader::getInstance()->setPropsWithFlatBuffers(
        node, asTable(optionsAs<tables::SingleNodeOptions>(table)->nodeOptions()));
}

Node* SingleNodeReader::createNodeWithFlatBuffers(const flatbuffers::Table* options)
{
    Node* node = Node::create();
    if (node)
        setPropsWithFlatBuffers(node, options);
    return node;
}

flatbuffers::Offset<flatbuffers::Table> SpriteReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder)
{
    const auto nodeOptions = NodeReader::getInstance()->createOptionsWithFlatBuffers(element, builder);
    const auto file = xml::writeResource(*builder, fileDataOf(element), xml::ResourceTypeRule::FILE_NAMES);
    return flatbuffers::Offset<flatbuffers::Table>(
        tables::CreateSpriteOptions(*builder, flatbuffers::Offset<tables::WidgetOptions>(nodeOptions.o), file).o);
}

void SpriteReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* table)
{
    // sprite is null when the node is not a Sprite; the image is then skipped, but the node
    // options below still apply.
    auto* sprite = dynamic_cast<Sprite*>(node);
    const auto* options = optionsAs<tables::SpriteOptions>(table);
    const auto* file = orEmpty(options->fileNameData());
    const char* path = textOf(file->path());
    if (sprite && *path) {
        // Type 0 loads the path as a texture file and type 1 as a sprite frame name; any other
        // type loads nothing.
        if (file->resourceType() == 0)
            sprite->setTexture(path);
        else if (file->resourceType() == 1)
            sprite->setSpriteFrame(path);
    }
    const auto* nodeOptions = orEmpty(options->nodeOptions());
    NodeReader::getInstance()->setPropsWithFlatBuffers(node, asTable(nodeOptions));
    // After the common options, opacity is set again only when it is not 255, and colour only when
    // it is not white.
    if (nodeOptions->alpha() != 255)
        node->setOpacity(nodeOptions->alpha());
    const Color3B color = colorOr(nodeOptions->color(), Color3B(255, 255, 255));
    if (!(color == Color3B(255, 255, 255)))
        node->setColor(color);
    // Flipping is only turned on, and only for a Sprite.
    if (sprite && nodeOptions->flipX())
        sprite->setFlippedX(true);
    if (sprite && nodeOptions->flipY())
        sprite->setFlippedY(true);
}

Node* SpriteReader::createNodeWithFlatBuffers(const flatbuffers::Table* options)
{
    Sprite* sprite = Sprite::create();
    if (sprite)
        setPropsWithFlatBuffers(sprite, options);
    return sprite;
}

flatbuffers::Offset<flatbuffers::Table> ParticleReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder)
{
    return writeFileNode<tables::ParticleSystemOptions, tables::ParticleSystemOptionsBuilder>(element, builder);
}

void ParticleReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* table)
{
    // Only the node options are applied here; the file is used when the node is created.
    NodeReader::getInstance()->setPropsWithFlatBuffers(
        node, asTable(optionsAs<tables::ParticleSystemOptions>(table)->nodeOptions()));
}

Node* ParticleReader::createNodeWithFlatBuffers(const flatbuffers::Table* options)
{
    // A particle system is made from its file; createFileNode decides when this gives null.
    return createFileNode<ParticleSystemQuad, tables::ParticleSystemOptions>(options);
}

flatbuffers::Offset<flatbuffers::Table> GameMapReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder)
{
    return writeFileNode<tables::GameMapOptions, tables::GameMapOptionsBuilder>(element, builder);
}

void GameMapReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* table)
{
    NodeReader::getInstance()->setPropsWithFlatBuffers(
        node, asTable(optionsAs<tables::GameMapOptions>(table)->nodeOptions()));
}

Node* GameMapReader::createNodeWithFlatBuffers(const flatbuffers::Table* options)
{
    // A TMXTiledMap is made from the file path in the same way as the particle system.
    return createFileNode<TMXTiledMap, tables::GameMapOptions>(options);
}

}  // namespace kite::editor
