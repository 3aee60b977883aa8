#include "host/HttpClient.h"

#include "tests/support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

namespace host {
namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops the test at once if the loopback server is not listening, since every request
        // below needs it.
        ASSERT_TRUE(server.isListening());
        limits.allowedHosts = { "127.0.0.1" };
        limits.connectTimeoutMs = 1000;
        limits.totalTimeoutMs = 1000;
    }

    kite::test::LoopbackHttpServer server;
    HttpLimits limits;
};

TEST_F(HttpClientTest, AnAllowedAddressIsFetchedAndRedirectsStayWithinTheLimits)
{
    // Each reply is a status, a body, a Location value and a flag that the stall cases set.
    server.setReply("/list?a=1", { 200, "[1,2]", "", false });
    HttpReply reply = HttpClient::get(server.address("/list?a=1"), limits);
    EXPECT_TRUE(reply.ok) << reply.error;
    EXPECT_EQ(reply.body, "[1,2]");

    // Three hops are allowed, a fourth is not.
    server.setReply("/r1", { 302, "", server.address("/r2"), false });
    server.setReply("/r2", { 302, "", server.address("/r3"), false });
    server.setReply("/r3", { 302, "", server.address("/list?a=1"), false });
    reply = HttpClient::get(server.address("/r1"), limits);
    EXPECT_TRUE(reply.ok) << reply.error;
    EXPECT_EQ(reply.body, "[1,2]");
    // /r0 puts one more hop in front of the three-hop chain, making four redirects, which is over
    // the limit.
    server.setReply("/r0", { 302, "", server.address("/r1"), false });
    EXPECT_FALSE(HttpClient::get(server.address("/r0"), limits).ok);

    // localhost is not in allowedHosts, so the redirect is refused even though it names this
    // machine.
    server.setReply("/away", { 302, "", "http://localhost:1/elsewhere", false });
    reply = HttpClient::get(server.address("/away"), limits);
    EXPECT_FALSE(reply.ok);
    EXPECT_NE(reply.error.find("not allowed"), std::string::npos) << reply.error;

    // Checked and fetched as one form: a browser would read this host as evil.example.
    server.setReply("/slash", { 302, "", "http://evil.example\\@" + server.hostAndPort() + "/list?a=1", false });
    reply = HttpClient::get(server.address("/slash"), limits);
    EXPECT_FALSE(reply.ok);
    EXPECT_NE(reply.error.find("not allowed"), std::string::npos) << reply.error;

    server.setReply("/file", { 302, "", "file:///etc/passwd", false });
    EXPECT_FALSE(HttpClient::get(server.address("/file"), limits).ok);
    EXPECT_FALSE(HttpClient::get(server.address("/missing"), limits).ok) << "404";
}

TEST_F(HttpClientTest, OversizedStalledAndForeignRepliesFail)
{
    limits.maxBytes = 1000;
    // With maxBytes at 1000, a 1001-byte body fails and a 1000-byte body passes, so the limit
    // includes its own value.
    server.setReply("/big", { 200, std::string(1001, 'x'), "", false });
    server.setReply("/fits", { 200, std::string(1000, 'x'), "", false });
    EXPECT_FALSE(HttpClient::get(server.address("/big"), limits).ok);
    EXPECT_TRUE(HttpClient::get(server.address("/fits"), limits).ok);

    server.setReply("/stall", { 200, "", "", true });
    const HttpReply stalled = HttpClient::get(server.address("/stall"), limits);
    // The stall ends only when the one-second total timeout runs out.
    EXPECT_FALSE(stalled.ok);

    const uint64_t before = HttpClient::downloadsStarted();
    // The refused addresses are non-http schemes, an http host outside the allow-list, and the
    // empty string.
    for (const char* refused :
        { "ftp://127.0.0.1/x", "file:///etc/passwd", "http://example.com/", "javascript:alert(1)", "" })
        EXPECT_FALSE(HttpClient::get(refused, limits).ok) << refused;
    EXPECT_EQ(HttpClient::downloadsStarted(), before) << "refused addresses open no connection";
}

TEST_F(HttpClientTest, ACancelledDownloadEndsEarly)
{
    server.setReply("/stall", { 200, "", "", true });
    // The total timeout is raised to a minute, so only the cancel flag, already set before the
    // call, can end the request within the 30-second bound checked below.
    limits.totalTimeoutMs = 60000;
    std::atomic<bool> cancel { true };
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(HttpClient::get(server.address("/stall"), limits, &cancel).ok);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

}  // namespace
}  // namespace host
