/*
 * Runs an HTTP server on one thread. The constructor binds a loopback socket and starts serve,
 * which accepts clients one after another. For each client, answer reads the request head, records
 * its path and waits while replies are held. It then sends the table's reply, a 404, or, for a
 * stall, nothing until the client hangs up. The mutex guards the table, the held flag and the path
 * list shared with the test thread.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace kite::test {
namespace {

constexpr int kPollMs = 20;

// Waits until fd is readable, the server stops or about two seconds pass; true when readable.
bool waitReadable(int fd, const std::atomic<bool>& stopping)
{
    // At most 100 polls of kPollMs make up the two seconds; a stop ends the wait early.
    for (int waited = 0; waited < 2000 && !stopping; waited += kPollMs) {
        pollfd entry { fd, POLLIN, 0 };
        if (poll(&entry, 1, kPollMs) > 0)
            return true;
    }
    return false;
}

void sendAll(int fd, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a send to a closed client into an error return instead of SIGPIPE,
        // which would end the test process.
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<size_t>(n);
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer()
{
    _socket = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port asks the kernel for any free one, which getsockname reads back below.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (_socket < 0 || bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
        || listen(_socket, 8) != 0 || getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // Any failure leaves _socket at -1 and starts no thread, so isListening is false and the
        // destructor has nothing to join.
        if (_socket >= 0)
            close(_socket);
        _socket = -1;
        return;
    }
    _port = ntohs(address.sin_port);
    _thread = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    _stopping = true;
    // Releasing wakes an answer waiting on held replies, so the thread can see _stopping and
    // finish before the join.
    releaseReplies();
    if (_thread.joinable())
        _thread.join();
    if (_socket >= 0)
        close(_socket);
}

std::string LoopbackHttpServer::hostAndPort() const
{
    return "127.0.0.1:" + std::to_string(_port);
}

std::string LoopbackHttpServer::address(const std::string& path) const
{
    return "http://" + hostAndPort() + path;
}

void LoopbackHttpServer::setReply(const std::string& path, const Reply& reply)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _replies[path] = reply;
}

void LoopbackHttpServer::holdReplies()
{
    std::lock_guard<std::mutex> lock(_mutex);
    _held = true;
}

void LoopbackHttpServer::releaseReplies()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _held = false;
    }
    _released.notify_all();
}

std::vector<std::string> LoopbackHttpServer::requestedPaths() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _requestedPaths;
}

void LoopbackHttpServer::serve()
{
    while (!_stopping) {
        pollfd entry { _socket, POLLIN, 0 };
        if (poll(&entry, 1, kPollMs) <= 0)
            continue;
        const int client = accept(_socket, nullptr, nullptr);
        if (client < 0)
            continue;
        ++_connections;
        answer(client);
        close(client);
    }
}

void LoopbackHttpServer::answer(int client)
{
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && waitReadable(client, _stopping)) {
        const ssize_t n = recv(client, buffer, sizeof(buffer), 0);
        if (n <= 0)
            return;
        request.append(buffer, static_cast<size_t>(n));
    }
    // "GET <path> HTTP/1.1"
    const size_t start = request.find(' ') + 1;
    // Example: "GET /a?b=1 HTTP/1.1" gives start 4 and path "/a?b=1", query included.
    const std::string path = request.substr(start, request.find(' ', start) - start);

    Reply reply;
    {
        std::unique_lock<std::mutex> lock(_mutex);
        // The path is recorded before the wait, so a test can see that a request arrived while
        // replies are held.
        _requestedPaths.push_back(path);
        _released.wait(lock, [this] { return !_held || _stopping; });
        const auto found = _replies.find(path);
        if (found != _replies.end())
            reply = found->second;
        else
            reply.status = 404;
    }
    // The lock is already released, so setReply and requestedPaths keep working during a stall,
    // though no other connection is accepted.
    if (reply.stall) {
        waitForHangUp(client);
        return;
    }
    // Content-Length and Connection: close let the client find where the body ends; serve closes
    // the socket after each answer.
    std::string head = "HTTP/1.1 " + std::to_string(reply.status)
        + " Test\r\nContent-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n";
    if (!reply.location.empty())
        head += "Location: " + reply.location + "\r\n";
    sendAll(client, head + "\r\n" + reply.body);
}

void LoopbackHttpServer::waitForHangUp(int client)
{
    char buffer[256];
    while (!_stopping) {
        pollfd entry { client, POLLIN, 0 };
        // When the socket is readable and recv returns 0 or an error, the client has closed. Any
        // bytes it sends are discarded and the wait goes on.
        if (poll(&entry, 1, kPollMs) > 0 && recv(client, buffer, sizeof(buffer), 0) <= 0) {
            ++_hangUps;
            return;
        }
    }
}

}  // namespace kite::test
