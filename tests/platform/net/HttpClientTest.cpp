/*
 * Runs HttpClient against small servers on this machine and checks what the callback receives, for
 * good answers and for failures. Fetch sends a request and keeps running MainThreadQueue, the path
 * by which answers come back, until one arrives. The servers are given faults, such as a missing
 * file or a hang, that bring about each failure. Both the queue and the count of started requests
 * are shared by the whole process, so the first is cleared before each test and the second is
 * compared as a difference.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/net/HttpClient.h"
#include "platform/net/MainThreadQueue.h"
#include "servicesserver/ServicesServer.h"
#include "support/TempFolder.h"

namespace {

using tl::HttpClient;
using tl::HttpRequest;
using tl::HttpResponse;

// Sends one request and plays game frames (the queue) until its answer arrives.
HttpResponse Fetch(HttpClient& client, HttpRequest request, double waitSeconds = 10.0) {
    std::optional<HttpResponse> answer;
    client.Send(std::move(request), [&](const HttpResponse& r) { answer = r; });
    // The default wait of 10 s is far longer than the 1 s limits set by To, so a request that
    // times out still delivers its answer before this loop gives up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    while (!answer && std::chrono::steady_clock::now() < deadline) {
        tl::MainThreadQueue::RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // An ASSERT can't be used in a function that returns a value. The failure is recorded and the
    // caller goes on with an empty response.
    EXPECT_TRUE(answer) << "no answer within " << waitSeconds << " s";
    return answer.value_or(HttpResponse{});
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Entries left over from an earlier test would otherwise run inside this test's Fetch.
        tl::MainThreadQueue::Clear();
        std::ofstream(folder.path() / "BaseData.json") << R"({"version":{"armv7":"0.1.0"}})";
    }
    HttpRequest To(const std::string& url) {
        HttpRequest r;
        r.url = url;
        // The expected text "time-out after 1 s" depends on this value.
        r.totalTimeout = 1.0;
        r.connectTimeout = 1.0;
        return r;
    }
    // As a fixture member the folder outlives the servers, which are locals of the test bodies and
    // read from it.
    test_support::TempFolder folder{"trackline-http"};
};

TEST_F(HttpClientTest, AnswersReachTheGameThreadWithStatusAndBody) {
    services_server::Faults faults;
    faults.missing = {"CommonData.json"};
    services_server::Server server(folder.path(), faults);
    HttpClient client;
    const HttpResponse served = Fetch(client, To(server.url() + "/BaseData.json"));
    EXPECT_TRUE(served.Succeeded()) << served.Problem();
    EXPECT_EQ(served.body, R"({"version":{"armv7":"0.1.0"}})");
    const HttpResponse moved = Fetch(client, To(server.url() + "/moved/BaseData.json"));
    EXPECT_TRUE(moved.Succeeded()) << moved.Problem();
    EXPECT_EQ(moved.url, server.url() + "/BaseData.json") << "a redirect on this machine is followed";
    EXPECT_EQ(moved.body, served.body);
    // ok only says that an answer came back. A 404 sets it too, and the status is reported through
    // Problem.
    const HttpResponse missing = Fetch(client, To(server.url() + "/CommonData.json"));
    EXPECT_TRUE(missing.ok) << "an answer, though not a good one";
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.Problem(), "status 404");
    HttpRequest post = To(server.url() + "/echo");
    post.method = "POST";
    post.body = R"({"installs":1})";
    EXPECT_EQ(Fetch(client, post).body, post.body);
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(HttpClientTest, TransportFailuresAreAnswersToo) {
    services_server::Faults over;
    over.oversize = {"BaseData.json"};
    over.redirectHttp = {"CommonData.json"};
    services_server::Server server(folder.path(), over);
    services_server::Faults stuck;
    stuck.hang = true;
    services_server::Server hanging(folder.path(), stuck);
    const std::string closed = "http://127.0.0.1:" + std::to_string(services_server::ClosedPort());

    HttpClient client;
    struct Case {
        std::string url;
        std::string error;  // the start of the error
    } cases[] = {
        {server.url() + "/BaseData.json", "body over the cap of 4096 bytes"},
        {server.url() + "/CommonData.json", "redirect to http://trackline.invalid/CommonData.json refused"},
        {hanging.url() + "/BaseData.json", "time-out after 1 s"},
        {closed + "/BaseData.json", ""},
        {"http://config.trackline.example/BaseData.json", "address refused (plain http outside this machine)"},
    };
    // The counter is never assumed to start at zero. Of the five cases four are started: the plain
    // http address is refused beforehand, while the refused redirect counts through its first
    // request.
    const std::uint64_t sentBefore = HttpClient::RequestsStarted();
    for (const Case& c : cases) {
        HttpRequest r = To(c.url);
        // This cap is the 4096 in the expected error of the oversized body.
        r.maxBodyBytes = 4096;
        const HttpResponse answer = Fetch(client, r);
        EXPECT_FALSE(answer.ok) << c.url;
        EXPECT_FALSE(answer.error.empty()) << c.url;
        // rfind with position 0 tests whether the error starts with the expected text, so details
        // may follow it.
        EXPECT_EQ(answer.error.rfind(c.error, 0), 0u) << c.url << ": " << answer.error;
    }
    EXPECT_EQ(HttpClient::RequestsStarted() - sentBefore, 4u) << "a refused address never reaches the network";
}

}  // namespace
