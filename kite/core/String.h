#pragma once

#include <cstdarg>
#include <string>

#include "kite/core/Ref.h"

namespace kite {

class __String;

// Scratch size for formatted text, terminator included: longer output is cut to one less.
constexpr size_t kMaxFormattedLength = 100 * 1024;

// printf-style formatting into a plain text; empty when the scratch buffer cannot be had.
std::string formatToString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives the value objects that accept it; text holders are the only kind.
class DataVisitor {
public:
    virtual ~DataVisitor() = default;
    virtual void visit(const __String* value) = 0;
};

// A reference-counted text holder with printf-style creation.
class __String : public Ref, public Clonable {
public:
    __String() = default;
    explicit __String(std::string text) : _string(std::move(text)) {}

    // Autoreleased holder of a copy of the text.
    static __String* create(const std::string& text);
    // Autoreleased holder of the formatted text, or null when the scratch buffer cannot be had.
    static __String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Replaces the text with the formatted one. False, text unchanged, when the scratch buffer
    // cannot be had.
    bool initWithFormatAndValist(const char* format, va_list args);

    // Valid while this object lives and its text is unchanged.
    const char* getCString() const { return _string.c_str(); }

    // True for another text holder with the same bytes; false for null and other kinds of object.
    virtual bool isEqual(const Ref* object) const;
    virtual void acceptVisitor(DataVisitor& visitor) const;
    // Autoreleased copy.
    __String* clone() const override;

private:
    std::string _string;
};

}  // namespace kite
