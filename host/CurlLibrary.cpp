#include "host/CurlLibrary.h"

#include <dlfcn.h>

#include <cstdio>

namespace host {
namespace {

// The library's ABI name, unchanged since libcurl 7.16.
constexpr const char* kCurlSoname = "libcurl.so.4";

// Looks name up into entry; the first one missing is named in error.
template <class Function> void findEntry(void* library, const char* name, Function& entry, std::string& error)
{
    entry = reinterpret_cast<Function>(dlsym(library, name));
    if (!entry && error.empty())
        error = std::string("no ") + name + " in it";
}

}  // namespace

CurlLibrary CurlLibrary::open(const char* soname)
{
    CurlLibrary curl;
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        curl.error = std::string("cannot open ") + soname + ": " + (reason ? reason : "unknown reason");
        return curl;
    }
    std::string missing;
    findEntry(library, "curl_global_init", curl.globalInit, missing);
    findEntry(library, "curl_easy_init", curl.easyInit, missing);
    findEntry(library, "curl_easy_cleanup", curl.easyCleanup, missing);
    findEntry(library, "curl_easy_setopt", curl.easySetopt, missing);
    findEntry(library, "curl_easy_perform", curl.easyPerform, missing);
    findEntry(library, "curl_easy_getinfo", curl.easyGetinfo, missing);
    findEntry(library, "curl_easy_strerror", curl.easyStrerror, missing);
    if (!missing.empty()) {
        dlclose(library);
        curl = CurlLibrary();
        curl.error = std::string("cannot use ") + soname + ": " + missing;
    }
    return curl;
}

const CurlLibrary& CurlLibrary::shared()
{
    // libcurl's global set-up is not safe to race with the first downloads of other threads; a
    // function-local static is made once, whichever thread comes first.
    static const CurlLibrary curl = [] {
        CurlLibrary opened = open(kCurlSoname);
        if (opened.isLoaded() && opened.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            opened.error = std::string("cannot initialise ") + kCurlSoname;
        if (!opened.isLoaded())
            std::fprintf(stderr, "host: HTTP: %s\n", opened.error.c_str());
        return opened;
    }();
    return curl;
}

}  // namespace host
