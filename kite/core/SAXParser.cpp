/*
 * Parses a whole XML buffer with tinyxml2, keeping whitespace, and only then walks the tree, so a
 * malformed document produces no events at all. XmlSaxHander turns each element's entry, exit and
 * text into the delegator's startElement, endElement and textHandler calls. parseFile loads the
 * bytes through FileUtils and passes them to parse.
 */
#include "kite/core/SAXParser.h"

#include <cstring>
#include <vector>

#include "kite/core/Data.h"
#include "kite/core/FileUtils.h"
#include "kite/core/Log.h"

namespace kite {

bool SAXParser::init(const char* encoding)
{
    return true;
}

bool SAXParser::parse(const char* xmlData, size_t dataLength)
{
    if (!_delegator) {
        log("SAXParser: no delegator set");
        return false;
    }
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(xmlData, dataLength) != tinyxml2::XML_SUCCESS) {
        log("SAXParser: malformed XML: %s", document.ErrorStr());
        return false;
    }
    // The library accepts bare text as a document; a document needs an element.
    if (!document.RootElement()) {
        log("SAXParser: malformed XML: no root element");
        return false;
    }
    // Every visit method returns true, so the walk never stops early and Accept reports success.
    XmlSaxHander handler(this);
    return document.Accept(&handler);
}

bool SAXParser::parseFile(const std::string& filename)
{
    FileUtils* fileUtils = FileUtils::getInstance();
    if (!fileUtils)
        return false;
    Data data = fileUtils->getDataFromFile(filename);
    if (data.isNull())
        return false;
    return parse(reinterpret_cast<const char*>(data.getBytes()), static_cast<size_t>(data.getSize()));
}

bool XmlSaxHander::VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* firstAttribute)
{
    std::vector<const char*> attributes;
    for (const tinyxml2::XMLAttribute* attribute = firstAttribute; attribute; attribute = attribute->Next()) {
        attributes.push_back(attribute->Name());
        attributes.push_back(attribute->Value());
    }
    // The null closes the list, so an element without attributes passes a one-slot array that
    // holds only null.
    attributes.push_back(nullptr);
    _parser->getDelegator()->startElement(_parser, element.Name(), attributes.data());
    return true;
}

bool XmlSaxHander::VisitExit(const tinyxml2::XMLElement& element)
{
    _parser->getDelegator()->endElement(_parser, element.Name());
    return true;
}

bool XmlSaxHander::Visit(const tinyxml2::XMLText& text)
{
    const char* value = text.Value();
    // The length comes from strlen, so it counts only up to the first NUL byte.
    _parser->getDelegator()->textHandler(_parser, value, static_cast<int>(std::strlen(value)));
    return true;
}

}  // namespace kite
