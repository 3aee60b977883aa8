/*
 * Downloads with libcurl one address at a time. get checks each address, the first and every
 * redirect target, against the allowed hosts, and then calls fetchOnce. fetchOnce makes a single
 * transfer with redirects switched off and hands back the status, the body and any Location. get
 * repeats these fetches under one deadline for the whole download, and every transfer adds to a
 * process-wide counter just before it starts.
 */
#include "host/HttpClient.h"

#include "host/CurlLibrary.h"
#include "host/WebAddress.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

namespace host {
namespace {

// Atomic because downloads run on worker threads; it counts each transfer performed, redirects
// included.
std::atomic<uint64_t> s_downloadsStarted { 0 };

// Made only once the library is loaded.
struct EasyDeleter {
    void operator()(CURL* easy) const { CurlLibrary::shared().easyCleanup(easy); }
};

struct Transfer {
    std::string* body;
    size_t maxBytes;
    bool tooLarge = false;
    const std::atomic<bool>* cancel;
};

// Returning fewer bytes than were given makes libcurl stop with a write error, and tooLarge tells
// that apart from other failures. With maxBytes 65536, a body of 65000 and a chunk of 1000, the
// total of 66000 is over the limit and none of the chunk is kept.
size_t receive(char* bytes, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t length = size * count;
    if (transfer->body->size() + length > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0;  // ends the transfer
    }
    transfer->body->append(bytes, length);
    return length;
}

// A non-zero return makes libcurl abort the transfer, so a set cancel flag ends it as an error.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* transfer = static_cast<Transfer*>(user);
    return transfer->cancel && transfer->cancel->load() ? 1 : 0;
}

// One request, no redirect followed. Fills reply (status, body) and redirect (the Location to go to).
bool fetchOnce(const CurlLibrary& curl, const std::string& url, const HttpLimits& limits, long timeoutMs,
    const std::atomic<bool>* cancel, HttpReply& reply, std::string& redirect)
{
    std::unique_ptr<CURL, EasyDeleter> easy(curl.easyInit());
    if (!easy) {
        reply.error = "no transfer handle";
        return false;
    }
    // Cleared so that a redirect's body does not end up in front of the next reply.
    reply.body.clear();
    Transfer transfer { &reply.body, limits.maxBytes, false, cancel };
    CURL* handle = easy.get();
    curl.easySetopt(handle, CURLOPT_URL, url.c_str());
    curl.easySetopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easySetopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easySetopt(handle, CURLOPT_NOSIGNAL, 1L);
    // The connect timeout never outlasts what is left of the whole download: 5000 with 1200 ms
    // left gives 1200.
    curl.easySetopt(handle, CURLOPT_CONNECTTIMEOUT_MS, std::min(limits.connectTimeoutMs, timeoutMs));
    curl.easySetopt(handle, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl.easySetopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl.easySetopt(handle, CURLOPT_WRITEFUNCTION, &receive);
    curl.easySetopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl.easySetopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl.easySetopt(handle, CURLOPT_XFERINFOFUNCTION, &progress);
    curl.easySetopt(handle, CURLOPT_XFERINFODATA, &transfer);
    curl.easySetopt(handle, CURLOPT_USERAGENT, "kite");
    s_downloadsStarted.fetch_add(1);
    const CURLcode result = curl.easyPerform(handle);
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        reply.error = "reply larger than " + std::to_string(limits.maxBytes) + " bytes";
        return false;
    }
    if (result != CURLE_OK) {
        reply.error = curl.easyStrerror(result);
        return false;
    }
    curl.easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &reply.status);
    char* location = nullptr;
    redirect.clear();
    if (reply.status >= 300 && reply.status < 400
        && curl.easyGetinfo(handle, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
        redirect = location;
    return true;
}

}  // namespace

HttpReply HttpClient::get(const std::string& url, const HttpLimits& limits, const std::atomic<bool>* cancel)
{
    const CurlLibrary& curl = CurlLibrary::shared();
    if (!curl.isLoaded())
        return HttpReply { false, 0, {}, curl.error };
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limits.totalTimeoutMs);
    HttpReply reply;
    std::string address = url;
    for (int redirects = 0;; ++redirects) {
        // What is fetched is the form that was checked.
        const std::optional<WebAddress> checked = WebAddress::parse(address);
        if (!checked || !checked->isOnHost(limits.allowedHosts)) {
            reply.error = "address not allowed: " + address;
            return reply;
        }
        // Worked out anew on each pass, so all redirects share one time budget.
        const long remainingMs
            = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        if (remainingMs <= 0) {
            reply.error = "timed out";
            return reply;
        }
        std::string redirect;
        if (!fetchOnce(curl, checked->text(), limits, remainingMs, cancel, reply, redirect))
            return reply;
        if (redirect.empty())
            break;
        // With maxRedirects 3, the redirect returned by the fourth fetch is refused, so at most
        // three are followed.
        if (redirects == limits.maxRedirects) {
            reply.error = "too many redirects";
            return reply;
        }
        address = redirect;
    }
    // A 3xx without a Location also ends the loop and fails here, as does any status other than
    // 200.
    reply.ok = reply.status == 200;
    if (!reply.ok)
        reply.error = "HTTP status " + std::to_string(reply.status);
    return reply;
}

uint64_t HttpClient::downloadsStarted()
{
    return s_downloadsStarted.load();
}

}  // namespace host
