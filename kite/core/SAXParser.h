#pragma once

#include <cstddef>
#include <string>

#include <tinyxml2.h>

namespace kite {

// Receives the events of a SAXParser walk. The context is the SAXParser driving the walk. Every string
// belongs to the parsed document and is valid only during the call.
class SAXDelegator {
public:
    virtual ~SAXDelegator() = default;
    // attributes: name, value, name, value, ..., then a null pointer, in document order.
    virtual void startElement(void* context, const char* name, const char** attributes) = 0;
    virtual void endElement(void* context, const char* name) = 0;
    virtual void textHandler(void* context, const char* text, int length) = 0;
};

// An event-style XML reader: parses a whole document, then reports its elements and texts, depth
// first in document order, to the delegator.
class SAXParser {
public:
    SAXParser() = default;
    ~SAXParser() = default;

    // Any encoding name is accepted; documents are read as UTF-8.
    bool init(const char* encoding);
    // Must be set before parsing.
    void setDelegator(SAXDelegator* delegator) { _delegator = delegator; }
    SAXDelegator* getDelegator() const { return _delegator; }

    // False, without events, for a malformed document or with no delegator set.
    bool parse(const char* xmlData, size_t dataLength);
    // Reads the file through the search paths; false, without events, when it is missing or empty.
    bool parseFile(const std::string& filename);

private:
    SAXDelegator* _delegator = nullptr;
};

// Walks a parsed document and turns its nodes into the parser's delegator calls.
class XmlSaxHander : public tinyxml2::XMLVisitor {
public:
    explicit XmlSaxHander(SAXParser* parser) : _parser(parser) {}

    bool VisitEnter(const tinyxml2::XMLDocument& document) override { return true; }
    bool VisitExit(const tinyxml2::XMLDocument& document) override { return true; }
    bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* firstAttribute) override;
    bool VisitExit(const tinyxml2::XMLElement& element) override;
    bool Visit(const tinyxml2::XMLDeclaration& declaration) override { return true; }
    bool Visit(const tinyxml2::XMLText& text) override;
    bool Visit(const tinyxml2::XMLComment& comment) override { return true; }
    bool Visit(const tinyxml2::XMLUnknown& unknown) override { return true; }

private:
    SAXParser* _parser;
};

}  // namespace kite
