/*
 * Escapes text for a log line by walking it in runs of valid UTF-8. Within a run, C0 controls, DEL
 * and C1 controls become escapes, and the byte that ends each run is shown as \xNN before the walk
 * resumes after it.
 */
#include "host/PrintableText.h"

#include <cstdio>

#include "host/XmlEncoding.h"

namespace host {

namespace {

void appendEscaped(std::string& out, const char* format, unsigned value)
{
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, format, value);
    out += escaped;
}

std::string escapeControls(std::string_view text, bool keepLines)
{
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const size_t valid = at + validUtf8Prefix(text.substr(at));
        for (; at < valid; ++at) {
            const auto byte = static_cast<unsigned char>(text[at]);
            if (byte == '\n' || byte == '\t') {
                if (keepLines)
                    out += static_cast<char>(byte);
                else
                    out += byte == '\n' ? "\\n" : "\\t";
            } else if (byte == '\r') {
                out += "\\r";
            } else if (byte < 0x20 || byte == 0x7F) {
                appendEscaped(out, "\\x%02X", byte);
            } else if (byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
                // U+0080 to U+009F, the C1 controls: terminals take U+009B as the start of a sequence.
                appendEscaped(out, "\\u%04X", static_cast<unsigned char>(text[++at]));
            } else {
                out += static_cast<char>(byte);
            }
        }
        // A byte that starts no valid UTF-8 character, such as 0xFF in "a\xFFb", comes out as the
        // four characters \xFF. The scan then restarts at the next byte.
        if (at < text.size())
            appendEscaped(out, "\\x%02X", static_cast<unsigned char>(text[at++]));
    }
    return out;
}

}  // namespace

std::string printable(std::string_view text)
{
    return escapeControls(text, false);
}

std::string terminalSafe(std::string_view message)
{
    return escapeControls(message, true);
}

}  // namespace host
