#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kite::test {

// A small HTTP server on the loopback address, answering GETs from a table of replies by path (with
// its query), one connection at a time on its own thread. Unknown paths get 404.
class LoopbackHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        // Sent as the Location header when set.
        std::string location;
        // Sends nothing and keeps the connection open until the client gives up.
        bool stall = false;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();

    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool isListening() const { return _socket >= 0; }
    // "127.0.0.1:port".
    std::string hostAndPort() const;
    // "http://127.0.0.1:port" + path.
    std::string address(const std::string& path) const;

    void setReply(const std::string& path, const Reply& reply);
    // While held, requests are read and their replies wait for releaseReplies.
    void holdReplies();
    void releaseReplies();

    size_t connections() const { return _connections.load(); }
    // Stalled replies whose client hung up (not counting those the server's stop ended).
    size_t hangUps() const { return _hangUps.load(); }
    std::vector<std::string> requestedPaths() const;

private:
    void serve();
    void answer(int client);
    // Waits for the client to hang up (or the server to stop).
    void waitForHangUp(int client);

    int _socket = -1;
    uint16_t _port = 0;
    std::atomic<bool> _stopping { false };
    std::atomic<size_t> _connections { 0 };
    std::atomic<size_t> _hangUps { 0 };
    mutable std::mutex _mutex;
    std::condition_variable _released;
    bool _held = false;
    std::map<std::string, Reply> _replies;
    std::vector<std::string> _requestedPaths;
    std::thread _thread;
};

}  // namespace kite::test
