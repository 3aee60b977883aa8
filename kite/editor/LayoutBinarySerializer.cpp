/*
 * Makes the single serializer shared by the option-table writers. Its construction registers every
 * table reader with the object factory by name, covering node, sprite, particle, map and widget
 * readers.
 */
#include "kite/editor/LayoutBinarySerializer.h"

#include "kite/core/ObjectFactory.h"
#include "kite/editor/ButtonReader.h"
#include "kite/editor/CheckBoxReader.h"
#include "kite/editor/ImageViewReader.h"
#include "kite/editor/LayoutReader.h"
#include "kite/editor/LoadingBarReader.h"
#include "kite/editor/NodeReader.h"
#include "kite/editor/ScrollViewReader.h"
#include "kite/editor/SliderReader.h"
#include "kite/editor/TextAtlasReader.h"
#include "kite/editor/TextBMFontReader.h"
#include "kite/editor/TextFieldReader.h"
#include "kite/editor/TextReader.h"

namespace kite::editor {

LayoutBinarySerializer* LayoutBinarySerializer::getInstance()
{
    // Made once, on the first call, with plain new, and never deleted.
    static LayoutBinarySerializer* const instance = new LayoutBinarySerializer();
    return instance;
}

LayoutBinarySerializer::LayoutBinarySerializer()
{
    // The readers register themselves before the program starts as well; the factory keeps the first
    // registration of a name.
    const struct {
        const char* name;
        // The factory's creator type, so each entry can be copied straight into a TypeEntry.
        ObjectFactory::Creator creator;
    } readers[] = {
        { "NodeReader", &NodeReader::createInstance },
        { "SingleNodeReader", &SingleNodeReader::createInstance },
        { "SpriteReader", &SpriteReader::createInstance },
        { "ParticleReader", &ParticleReader::createInstance },
        { "GameMapReader", &GameMapReader::createInstance },
        { "ButtonReader", &ButtonReader::createInstance },
        { "CheckBoxReader", &CheckBoxReader::createInstance },
        { "ImageViewReader", &ImageViewReader::createInstance },
        { "TextBMFontReader", &TextBMFontReader::createInstance },
        { "TextReader", &TextReader::createInstance },
        { "TextFieldReader", &TextFieldReader::createInstance },
        { "TextAtlasReader", &TextAtlasReader::createInstance },
        { "LoadingBarReader", &LoadingBarReader::createInstance },
        { "SliderReader", &SliderReader::createInstance },
        { "LayoutReader", &LayoutReader::createInstance },
        { "ScrollViewReader", &ScrollViewReader::createInstance },
        { "PageViewReader", &PageViewReader::createInstance },
        { "ListViewReader", &ListViewReader::createInstance },
    };
    // Each name gets its own registerType call, in array order, so a failure or duplicate for one
    // name does not stop the rest.
    for (const auto& reader : readers) {
        ObjectFactory::TypeEntry entry;
        entry.name = reader.name;
        entry.creator = reader.creator;
        ObjectFactory::getInstance()->registerType(entry);
    }
}

}  // namespace kite::editor
