#pragma once

#include <curl/curl.h>

#include <string>

namespace host {

// libcurl, opened on first use instead of linked. Most runs never download anything, and
// the library loads a TLS stack with it that keeps about 5 MB resident from start-up. Once opened,
// the library stays loaded for the rest of the process.
struct CurlLibrary {
    CURLcode (*globalInit)(long flags) = nullptr;
    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL* easy) = nullptr;
    CURLcode (*easySetopt)(CURL* easy, CURLoption option, ...) = nullptr;
    CURLcode (*easyPerform)(CURL* easy) = nullptr;
    CURLcode (*easyGetinfo)(CURL* easy, CURLINFO info, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode code) = nullptr;

    // Empty when every entry point was found; otherwise what failed, naming the library.
    std::string error;
    bool isLoaded() const { return error.empty(); }

    // Opens the shared library of that name and finds every entry point, without initialising it.
    static CurlLibrary open(const char* soname);
    // The process's libcurl, opened and globally initialised by the first caller of any thread. When
    // it cannot be opened, that is logged once and every later caller gets the same error.
    static const CurlLibrary& shared();
};

}  // namespace host
