/*
 * Formats printf-style text through one helper and wraps text in autoreleased, reference-counted
 * holders. The helper renders into a heap scratch buffer of kMaxFormattedLength bytes and copies
 * the result out. createWithFormat builds the holder first, formats into it, and deletes it again
 * if the buffer cannot be allocated. Callers therefore get either a ready autoreleased object or
 * null.
 */
#include "kite/core/String.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace kite {

namespace {

// Formats through a malloc'd scratch buffer. False, out unchanged, when it cannot be had.
bool formatInto(std::string& out, const char* format, va_list args)
{
    // A null format is not an error: the text becomes empty and the call reports success.
    if (!format) {
        out.clear();
        return true;
    }
    std::unique_ptr<char, decltype(&std::free)> scratch(static_cast<char*>(std::malloc(kMaxFormattedLength)),
                                                        &std::free);
    if (!scratch)
        return false;
    // A format error leaves no output rather than whatever the buffer held.
    if (std::vsnprintf(scratch.get(), kMaxFormattedLength, format, args) < 0)
        scratch.get()[0] = '\0';
    out = scratch.get();
    return true;
}

}  // namespace

std::string formatToString(const char* format, ...)
{
    std::string text;
    va_list args;
    va_start(args, format);
    // The helper's result is ignored, so a failed allocation returns the empty text that was
    // constructed above.
    formatInto(text, format, args);
    va_end(args);
    return text;
}

__String* __String::create(const std::string& text)
{
    auto* string = new __String(text);
    string->autorelease();
    return string;
}

__String* __String::createWithFormat(const char* format, ...)
{
    auto* string = new __String();
    va_list args;
    va_start(args, format);
    // The result is kept so that va_end still runs before the failure path returns.
    const bool formatted = string->initWithFormatAndValist(format, args);
    va_end(args);
    if (!formatted) {
        delete string;
        return nullptr;
    }
    string->autorelease();
    return string;
}

bool __String::initWithFormatAndValist(const char* format, va_list args)
{
    return formatInto(_string, format, args);
}

bool __String::isEqual(const Ref* object) const
{
    // dynamic_cast gives null both for a null object and for another kind of Ref, and the && turns
    // either case into false.
    const auto* other = dynamic_cast<const __String*>(object);
    return other && other->_string == _string;
}

void __String::acceptVisitor(DataVisitor& visitor) const
{
    visitor.visit(this);
}

__String* __String::clone() const
{
    return create(_string);
}

}  // namespace kite
