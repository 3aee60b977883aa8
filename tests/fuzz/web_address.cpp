// Addresses come from a promotion list and from redirects: whatever is accepted comes out in a form
// that reads back unchanged, on the same host, with nothing but RFC 3986 characters in it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/WebAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto address = host::WebAddress::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!address)
        return 0;
    const auto again = host::WebAddress::parse(address->text());
    if (!again || again->text() != address->text() || again->host() != address->host())
        std::abort();
    for (char c : address->text()) {
        if (c <= ' ' || c > '~' || c == '\\' || c == '"' || c == '<' || c == '>' || c == '`' || c == '{' || c == '|'
            || c == '}' || c == '^')
            std::abort();
    }
    return 0;
}
