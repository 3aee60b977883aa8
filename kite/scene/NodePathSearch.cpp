// Finding descendants by a path of name patterns.

#include "kite/scene/Node.h"

#include <exception>
#include <regex>
#include <string>
#include <vector>

namespace kite {

namespace {

using Callback = std::function<bool(Node*)>;
using Segments = std::vector<std::regex>;

// Compiles each "/"-separated segment; false when one is not a valid expression.
bool compileSegments(const std::string& path, Segments* segments)
{
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string segment = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        try {
            segments->emplace_back(segment, std::regex::ECMAScript);
        } catch (const std::exception&) {
            return false;
        }
        if (slash == std::string::npos)
            return true;
        start = slash + 1;
    }
}

bool nameMatches(const Node* node, const std::regex& pattern)
{
    try {
        return std::regex_match(node->getName(), pattern);
    } catch (const std::exception&) {
        // Too complex to match: treated as no match rather than ending the search with an exception.
        return false;
    }
}

// Offers the children of node that match segments[index] (and, below them, the rest). True when the
// callback asked to stop.
bool enumerate(const Node* node, const Segments& segments, size_t index, const Callback& callback)
{
    const Vector<Node*>& children = node->getChildren();
    const bool last = index + 1 == segments.size();
    // By index and with each child held: the callback may change the tree.
    for (ssize_t i = 0; i < children.size(); ++i) {
        Node* child = children.at(i);
        if (!nameMatches(child, segments[index]))
            continue;
        child->retain();
        const bool stop = last ? callback(child) : enumerate(child, segments, index + 1, callback);
        child->release();
        if (stop)
            return true;
    }
    return false;
}

// The node's own children first, then each child's subtree, depth first.
bool enumerateRecursive(const Node* node, const Segments& segments, const Callback& callback)
{
    if (enumerate(node, segments, 0, callback))
        return true;
    const Vector<Node*>& children = node->getChildren();
    for (ssize_t i = 0; i < children.size(); ++i) {
        Node* child = children.at(i);
        child->retain();
        const bool stop = enumerateRecursive(child, segments, callback);
        child->release();
        if (stop)
            return true;
    }
    return false;
}

} // namespace

void Node::enumerateChildren(const std::string& name, const std::function<bool(Node*)>& callback) const
{
    if (!callback)
        return;
    const size_t length = name.size();
    const bool recursive = length > 2 && name.compare(0, 2, "//") == 0;
    const bool fromParent = length >= 4 && name.compare(length - 3, 3, "/..") == 0;

    const size_t start = recursive ? 2 : 0;
    const size_t end = fromParent ? length - 3 : length;
    // In "//.." the prefix and the suffix share a slash; nothing is left between them.
    std::string path = end > start ? name.substr(start, end - start) : std::string();
    if (fromParent)
        path.insert(0, "[[:alnum:]]+/");

    Segments segments;
    if (!compileSegments(path, &segments))
        return;
    if (recursive)
        enumerateRecursive(this, segments, callback);
    else
        enumerate(this, segments, 0, callback);
}

} // namespace kite
