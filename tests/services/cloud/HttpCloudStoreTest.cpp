// The desktop cloud store against the loopback cloud server: reads keep the ETag, writes are
// conditional on it, and every failure is an answer the flow can act on.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/sdk/HttpCloudStore.h"
#include "services/cloud/CloudTestSupport.h"
#include "servicesserver/CloudServer.h"
#include "servicesserver/ServicesServer.h"

namespace {

using tl::CloudRead;
using tl::CloudWrite;
using tl::HttpCloudStore;

class HttpCloudStoreTest : public ::testing::Test {
protected:
    void SetUp() override { tl::MainThreadQueue::Clear(); }

    // The store takes the shared client, and its address and time-out are fixed when it is built,
    // so each server in a test gets its own store.
    HttpCloudStore StoreAt(const std::string& url, double timeout = 2.0) {
        HttpCloudStore::Settings s;
        s.folderUrl = url;
        s.timeout = timeout;
        return HttpCloudStore(s, client);
    }
    // Turns the callback into a return value by playing frames until the answer arrives. If none
    // does, the test is marked as failed and a default answer is returned, so the caller can go
    // on.
    CloudRead Read(HttpCloudStore& store, const std::string& name = "GameName") {
        std::optional<CloudRead> answer;
        store.Read(name, [&](const CloudRead& r) { answer = r; });
        EXPECT_TRUE(cloud_test::RunUntil([&] { return answer.has_value(); }));
        return answer.value_or(CloudRead{});
    }
    // Works as Read does; an empty etag asks for a first upload, which must find no file.
    CloudWrite Write(HttpCloudStore& store, const std::string& data, const std::string& etag) {
        std::optional<CloudWrite> answer;
        store.Write("GameName", data, etag, [&](const CloudWrite& w) { answer = w; });
        EXPECT_TRUE(cloud_test::RunUntil([&] { return answer.has_value(); }));
        return answer.value_or(CloudWrite{});
    }

    tl::HttpClient client;
};

// Walks one file through its versions: absent, created, refused a second creation, changed from
// outside, refused with the old version, and written with the new one.
TEST_F(HttpCloudStoreTest, WritesOnlyOverTheVersionTheyRead) {
    cloud_server::Server server;
    HttpCloudStore store = StoreAt(server.url());

    EXPECT_EQ(Read(store).status, CloudRead::Status::Missing);
    const CloudWrite first = Write(store, R"({"isRated":true})", "");
    ASSERT_EQ(first.status, CloudWrite::Status::Written) << first.problem;
    EXPECT_FALSE(first.etag.empty());
    EXPECT_EQ(Write(store, "{}", "").status, CloudWrite::Status::Conflict) << "a first upload never replaces a file";

    const CloudRead read = Read(store);
    ASSERT_EQ(read.status, CloudRead::Status::Found);
    EXPECT_EQ(read.data, R"({"isRated":true})");
    // The version returned by the write equals the one a later read gives, so a caller could write
    // again without reading first.
    EXPECT_EQ(read.etag, first.etag);

    server.Store("GameName", R"({"isPromoCodeApplied":true})");  // another device wrote
    EXPECT_EQ(Write(store, "{}", read.etag).status, CloudWrite::Status::Conflict);
    // A refusal must leave the other device's text in place, not merely report a conflict.
    EXPECT_EQ(server.Body("GameName"), R"({"isPromoCodeApplied":true})");
    const CloudRead again = Read(store);
    EXPECT_EQ(Write(store, R"({"isRated":true,"isPromoCodeApplied":true})", again.etag).status,
              CloudWrite::Status::Written);

    const auto seen = server.seen();
    ASSERT_GE(seen.size(), 2u);
    // Request 0 is the read that found nothing, so request 1 is the first upload.
    EXPECT_EQ(seen[1].method, "PUT");
    EXPECT_EQ(seen[1].path, "/saves/GameName");
    EXPECT_EQ(seen[1].ifNoneMatch, "*");
    // The last request is the successful write, which names the version from the second read and
    // not the outdated one.
    EXPECT_EQ(seen.back().ifMatch, again.etag);
}

// Reads and writes are tried at each address, since a failed write has to be told apart from a
// conflict, which the flow answers by reading again.
TEST_F(HttpCloudStoreTest, FailuresSayWhatWentWrong) {
    cloud_server::Faults unavailable;
    unavailable.unavailable = true;
    cloud_server::Server down(unavailable);
    cloud_server::Faults slow;
    slow.delaySeconds = 3.0;
    cloud_server::Server sluggish(slow);
    const std::string closed = "http://127.0.0.1:" + std::to_string(services_server::ClosedPort()) + "/saves";
    struct Case {
        std::string url;
        std::string problem;  // the start of it
    } cases[] = {
        {down.url(), "status 503"},
        {sluggish.url(), "time-out after 0.5 s"},
        {closed, ""},
        {"http://cloud.trackline.example/saves", "address refused (plain http outside this machine)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        HttpCloudStore store = StoreAt(c.url, 0.5);
        const CloudRead read = Read(store);
        EXPECT_EQ(read.status, CloudRead::Status::Failed);
        // Tests that the problem starts with the expected text. The empty text for the closed port
        // matches anything, so there the status is the real check.
        EXPECT_EQ(read.problem.rfind(c.problem, 0), 0u) << read.problem;
        const CloudWrite write = Write(store, "{}", "");
        EXPECT_EQ(write.status, CloudWrite::Status::Failed);
        EXPECT_FALSE(write.problem.empty());
    }
}

TEST_F(HttpCloudStoreTest, CredentialsComeFromTheSettingsAndNamesAreEscaped) {
    cloud_server::Faults locked;
    locked.user = "player";
    // The colon is deliberate: Basic credentials are split at the first one, so the password may
    // contain others and must arrive whole.
    locked.password = "s3cret:with colon";
    cloud_server::Server server(locked);

    HttpCloudStore anonymous = StoreAt(server.url());
    EXPECT_EQ(Read(anonymous).problem, "status 401");

    HttpCloudStore::Settings s;
    // The extra slash at the end must not be doubled in addresses; the check on AddressOf below
    // expects a single one.
    s.folderUrl = server.url() + "/";
    s.user = locked.user;
    s.password = locked.password;
    HttpCloudStore store(s, client);
    // Missing instead of status 401 shows that the credentials were accepted.
    EXPECT_EQ(Read(store).status, CloudRead::Status::Missing);
    EXPECT_EQ(Write(store, "{}", "").status, CloudWrite::Status::Written);
    // The slashes become %2F, so the name stays one path segment and its dots cannot lead out of
    // the folder.
    EXPECT_EQ(store.AddressOf("Game Name/../x"), server.url() + "/Game%20Name%2F..%2Fx");

    // Followed to the same server, a redirect still goes without them.
    s.folderUrl = server.movedUrl();
    HttpCloudStore moved(s, client);
    // Status 401 can come only from the second request: the redirect was followed, and the
    // credentials were not sent along.
    EXPECT_EQ(Read(moved).problem, "status 401");
    const auto seen = server.seen();
    ASSERT_GE(seen.size(), 2u);
    // The last two requests are the 307 answer and the one that followed it to the usual path.
    EXPECT_EQ(seen[seen.size() - 2].status, 307);
    EXPECT_EQ(seen.back().path, "/saves/GameName");
}

}  // namespace
