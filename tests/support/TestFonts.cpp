#include "tests/support/TestFonts.h"

#include <fontconfig/fontconfig.h>

#include <unistd.h>

namespace kite::test {

namespace {

std::string matchWithFontconfig(const std::string& family)
{
    std::string path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern)
        return path;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        FcChar8* matchedFamily = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch
            && FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch
            && family == reinterpret_cast<const char*>(matchedFamily))
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}

}  // namespace

std::string dejaVuFontPath(const std::string& family)
{
    std::string path = matchWithFontconfig(family);
    if (!path.empty())
        return path;
    std::string file;
    for (char c : family) {
        if (c != ' ')
            file += c;
    }
    path = "/usr/share/fonts/truetype/dejavu/" + file + ".ttf";
    return access(path.c_str(), R_OK) == 0 ? path : std::string();
}

}  // namespace kite::test
