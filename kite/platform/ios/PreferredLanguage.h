#pragma once

#include <string>

namespace kite {

// The language code of the user's first preferred language ("pt" for "pt_BR.UTF-8", "zh" for
// "zh-Hans"), from LANGUAGE, then LC_ALL, LC_MESSAGES and LANG, as the host's stand-in for the
// device's language list. "en" when none is set or the locale is the plain C/POSIX one.
std::string preferredLanguageCode();

// The language part of a locale identifier: everything before the first '_', '-', '.' or '@'.
std::string languageOfLocale(const std::string& localeIdentifier);

} // namespace kite
