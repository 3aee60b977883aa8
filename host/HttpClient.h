#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// What one download may do. Every address, redirects included, is read as a host::WebAddress, whose
// host must be one of allowedHosts (compared without case), and its normalised form is fetched.
struct HttpLimits {
    long connectTimeoutMs = 5000;
    // For the whole download, redirects included.
    long totalTimeoutMs = 10000;
    size_t maxBytes = 64 * 1024;
    int maxRedirects = 3;
    std::vector<std::string> allowedHosts;
};

struct HttpReply {
    bool ok = false;
    long status = 0;
    std::string body;
    // Why the download failed, for the log.
    std::string error;
};

// The device's HTTP client, on libcurl: plain blocking GETs of http and https addresses, for worker
// threads. Nothing else (no other scheme, no cookies, no credentials) is spoken.
class HttpClient {
public:
    // Downloads url within limits. A set cancel flag ends the download early, as a failure.
    static HttpReply get(const std::string& url, const HttpLimits& limits, const std::atomic<bool>* cancel = nullptr);

    // Downloads started by this process so far (a test's proof that nothing went out).
    static uint64_t downloadsStarted();
};

}  // namespace host
