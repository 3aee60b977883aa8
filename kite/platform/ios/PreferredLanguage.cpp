/*
 * Derives a language code from the locale environment variables, taking each variable's first
 * non-empty colon-separated entry and cutting it at its first separator; the first variable that
 * yields a code wins.
 */
#include "kite/platform/ios/PreferredLanguage.h"

#include <cstdlib>

namespace kite {
namespace {

// The first non-empty entry of a colon-separated list, or empty.
std::string firstEntry(const char* list)
{
    std::string text = list ? list : "";
    size_t start = 0;
    // For "::fr_FR:de" the two empty entries are passed over and "fr_FR" is returned.
    while (start <= text.size()) {
        const size_t end = text.find(':', start);
        const std::string entry = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!entry.empty())
            return entry;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return {};
}

} // namespace

std::string languageOfLocale(const std::string& localeIdentifier)
{
    return localeIdentifier.substr(0, localeIdentifier.find_first_of("_-.@"));
}

std::string preferredLanguageCode()
{
    for (const char* variable : { "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const std::string language = languageOfLocale(firstEntry(std::getenv(variable)));
        if (language.empty())
            continue;
        // "C.UTF-8" is also cut to "C", so it maps to "en" as well.
        if (language == "C" || language == "POSIX")
            return "en";
        return language;
    }
    return "en";
}

} // namespace kite
