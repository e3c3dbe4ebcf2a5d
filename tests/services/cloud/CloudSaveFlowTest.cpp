// The cloud save's flow against the loopback cloud server, with data folders as the devices
// that sign in: what each sign-in keeps, saves and uploads, and that a bad server changes
// nothing and still lets the game go on.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/scene/Log.h"
#include "platform/sdk/HttpCloudStore.h"
#include "services/cloud/CloudSave.h"
#include "services/cloud/CloudTestSupport.h"
#include "servicesserver/CloudServer.h"
#include "servicesserver/ServicesServer.h"
#include "progress/GameDataHandler.h"
#include "services/cloud/GameDataHandlerSide.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace {

using cloud_test::FolderSide;
using cloud_test::Record;
using cloud_test::SignIn;

// One data folder signed in to one store.
struct Device {
    // The hand-over callback captures this device and the flow is given its local side, so a
    // Device has to stay where it was built.
    Device(std::shared_ptr<tl::CloudStore> store)
        : local(folder.path()), flow(std::move(store), local, [this] { ++handOvers; }) {}

    // Members are built in the order they are declared: the folder must exist before the local
    // side takes its path, and both before the flow.
    test_support::TempFolder folder{"trackline-cloud"};
    FolderSide local;
    int handOvers = 0;
    CloudSave flow;
};

class CloudSaveFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Answers still queued from an earlier test would otherwise run during this one's frames.
        tl::MainThreadQueue::Clear();
        // Log searches start here, so lines from earlier tests cannot satisfy a check.
        logStart = tl::Log::LineCount();
    }
    // Every call builds a separate store over the one shared client, so two devices share nothing
    // but the server. Tests that need a time-out to happen pass a shorter one.
    std::shared_ptr<tl::CloudStore> StoreAt(const std::string& url, double timeout = 2.0) {
        tl::HttpCloudStore::Settings s;
        s.folderUrl = url;
        s.timeout = timeout;
        return std::make_shared<tl::HttpCloudStore>(s, client);
    }
    bool Logged(const std::string& text) const { return tl::Log::Contains(text, logStart); }
    // No file in the cloud gives nullopt, which never equals a record, so comparing with an
    // expected record also checks that the file exists.
    static std::optional<GameData> Cloud(const cloud_server::Server& server) {
        if (!server.Has("GameName")) return std::nullopt;
        return GameData::FromJson(server.Body("GameName"));
    }
    // Counts upload requests by method whatever their status, so refused uploads are included.
    static int Puts(const cloud_server::Server& server) {
        int puts = 0;
        for (const auto& s : server.seen()) puts += s.method == "PUT";
        return puts;
    }

    tl::HttpClient client;
    std::size_t logStart = 0;
};

TEST_F(CloudSaveFlowTest, FirstSignInUploadsTheLocalRecord) {
    cloud_server::Server server;
    Device a(StoreAt(server.url()));
    a.local.Seed(Record(false, true, {"com.a.one"}, 3));

    // False means the flow did not settle within the time limit; the checks after it would then
    // read a half-finished state.
    ASSERT_TRUE(SignIn(a.flow));
    EXPECT_TRUE(a.flow.isInitialized);
    EXPECT_EQ(a.handOvers, 1);
    EXPECT_EQ(Cloud(server), Record(false, true, {"com.a.one"}, 3));
    // Request 0 is the read that found nothing, so request 1 is the upload.
    EXPECT_EQ(server.seen().at(1).ifNoneMatch, "*") << "the first upload never replaces another device's file";
    EXPECT_TRUE(Logged("Local Data::::" + Record(false, true, {"com.a.one"}, 3).ToJson()));
    EXPECT_TRUE(Logged("CloudSave: \"GameName\" uploaded"));
    // Seed writes the file directly and does not count, so this one comes from the sign-in.
    EXPECT_EQ(a.local.adopted, 1) << "the local file is saved again through the check-and-save step";
}

// With both sides absent the flow still has to leave a default record in both places, so that the
// next sign-in finds something to merge with.
TEST_F(CloudSaveFlowTest, NoSaveAnywhereCreatesStoresAndUploadsANewRecord) {
    cloud_server::Server server;
    Device a(StoreAt(server.url()));

    ASSERT_TRUE(SignIn(a.flow));
    EXPECT_EQ(a.local.OnDisk(), GameData{});
    EXPECT_EQ(Cloud(server), GameData{});
    EXPECT_TRUE(Logged("Local Data::::New Data"));
    EXPECT_TRUE(Logged("Cloud Data::::New Data"));
    EXPECT_EQ(a.handOvers, 1);
}

// Follows one cloud file through four sign-ins: A, B, B again, A again. Flags add up across the
// devices, while the promoted-games list in the cloud is that of whichever device uploaded last.
TEST_F(CloudSaveFlowTest, ASecondFolderTakesTheCloudCopyAndTheirProgressMerges) {
    cloud_server::Server server;
    Device a(StoreAt(server.url()));
    a.local.Seed(Record(true, false, {"com.a.one"}, 3));
    ASSERT_TRUE(SignIn(a.flow));

    // A new device: the cloud copy's flags are adopted and stored; its own (empty) cache of
    // promoted games stays, and nothing is uploaded.
    Device b(StoreAt(server.url()));
    ASSERT_TRUE(SignIn(b.flow));
    // The promo flag came over; A's list and its version 3 did not.
    EXPECT_EQ(b.local.OnDisk(), Record(true, false));
    // The one upload is A's from its first sign-in.
    EXPECT_EQ(Puts(server), 1);
    EXPECT_TRUE(Logged("Cloud Data::::" + Record(true, false, {"com.a.one"}, 3).ToJson()));

    // B rates the game, then signs in again: its record wins over the older cloud copy.
    b.local.Adopt(Record(true, true));
    ASSERT_TRUE(SignIn(b.flow));
    // B's upload has an empty list, so A's com.a.one is gone from the cloud at this point; it
    // survives in A's own folder.
    EXPECT_EQ(Cloud(server), Record(true, true));

    // A comes back with its older record: it keeps its own cache, gains B's rating, and the
    // cloud copy ends as A's record with B's progress in it.
    ASSERT_TRUE(SignIn(a.flow));
    // A's false rating is combined with the cloud's true one, and its own list with version 3 is
    // kept.
    EXPECT_EQ(a.local.OnDisk(), Record(true, true, {"com.a.one"}, 3));
    EXPECT_EQ(Cloud(server), Record(true, true, {"com.a.one"}, 3));
    // Each device signed in twice, and each sign-in hands over once.
    EXPECT_EQ(a.handOvers, 2);
    EXPECT_EQ(b.handOvers, 2);
}

// Forces the one interleaving that could lose data: A reads, B reads and writes, and then A writes
// with the version it read before B's change.
TEST_F(CloudSaveFlowTest, TwoFoldersWritingInTurnNeverLoseTheLaterWrite) {
    cloud_server::Server server;
    // A copy must already exist, so that both devices read the same version and A's upload names
    // that version instead of asking to create the file.
    server.Store("GameName", GameData{}.ToJson());
    // Wraps A's store alone; B's uploads go straight to the server.
    auto holding = std::make_shared<cloud_test::HoldingStore>(StoreAt(server.url()));
    Device a(holding);
    a.local.Seed(Record(false, true));
    Device b(StoreAt(server.url()));
    b.local.Seed(Record(true, false));

    // A reads and reconciles; its upload waits while B reads, reconciles and writes.
    a.flow.OpenSavedGames(CloudSave::kSavedGameName);
    // One held upload shows that A has read and merged. SignIn cannot be used here, because it
    // also waits for the flow to stop being busy, which it does not do while the upload is held.
    ASSERT_TRUE(cloud_test::RunUntil([&] { return holding->Held() == 1; }));
    EXPECT_EQ(a.handOvers, 1) << "the game goes on while the upload is out";
    ASSERT_TRUE(SignIn(b.flow));
    // B saw the copy without A's rating, so the cloud holds B's promo flag alone. Were A's rating
    // here already, the overlap would not have happened.
    ASSERT_EQ(Cloud(server), Record(true, false));

    // A's upload names the version it read: refused, read again, reconciled, written.
    holding->Release();
    // Release has already passed the upload on; these frames carry its refusal, the second read
    // and the second upload.
    ASSERT_TRUE(cloud_test::RunUntil([&] { return !a.flow.Busy(); }));
    EXPECT_TRUE(Logged("CloudSave: \"GameName\" changed in the cloud since it was read; reading it again"));
    EXPECT_EQ(Cloud(server), Record(true, true)) << "B's write is kept in A's";
    EXPECT_EQ(a.local.OnDisk(), Record(true, true));
    EXPECT_EQ(a.handOvers, 1) << "the retry does not hand over again";

    int refused = 0;
    // Status 412 is the server's answer when the version named in the upload is no longer the
    // current one.
    for (const auto& s : server.seen()) refused += s.method == "PUT" && s.status == 412;
    EXPECT_EQ(refused, 1);
}

// A retry loop without a limit would never end against such a server, so the flow has to give up,
// keep the local record and still hand over.
TEST_F(CloudSaveFlowTest, ACloudThatKeepsChangingIsTriedAFewTimesOnly) {
    // Every upload meets a copy another device has just written.
    struct Racing : tl::CloudStore {
        // Holds the server by reference, so the server is declared before the device and outlives
        // it.
        explicit Racing(std::shared_ptr<tl::CloudStore> inner, cloud_server::Server& s) : inner(std::move(inner)), server(s) {}
        void Read(const std::string& name, ReadDone done) override { inner->Read(name, std::move(done)); }
        void Write(const std::string& name, const std::string& data, const std::string& etag, WriteDone done) override {
            // Storing right before forwarding makes the version in hand out of date on every
            // attempt. The text is the same each time, so the test relies on a store giving a new
            // version even for equal text.
            server.Store(name, GameData{}.ToJson());
            inner->Write(name, data, etag, std::move(done));
        }
        std::string Describe() const override { return inner->Describe(); }
        std::shared_ptr<tl::CloudStore> inner;
        cloud_server::Server& server;
    };
    cloud_server::Server server;
    server.Store("GameName", GameData{}.ToJson());
    Device a(std::make_shared<Racing>(StoreAt(server.url()), server));
    a.local.Seed(Record(false, true));

    ASSERT_TRUE(SignIn(a.flow));
    EXPECT_EQ(Puts(server), CloudSave::kMaxWrites);
    // The log text spells out the limit as 3, so a change of kMaxWrites needs a change here too.
    EXPECT_TRUE(Logged("CloudSave: \"GameName\" changed in the cloud during 3 uploads; it is left for the next sign-in"));
    EXPECT_EQ(a.local.OnDisk(), Record(false, true)) << "the local save keeps its record";
    EXPECT_EQ(a.handOvers, 1);
}

// Runs one sign-in per kind of failure. The first three never obtain a copy; the last obtains one
// that is not a record, and must be treated with the same care.
TEST_F(CloudSaveFlowTest, ABadServerLeavesTheLocalSaveUntouchedAndTheGameGoesOn) {
    const GameData mine = Record(true, true, {"com.a.one"}, 2);
    cloud_server::Faults unavailable;
    unavailable.unavailable = true;
    cloud_server::Faults slow;
    // Longer than the 0.5 s time-out given to the store below, so the client gives up first.
    slow.delaySeconds = 3.0;
    cloud_server::Faults garbage;
    garbage.garbage = true;
    struct Case {
        const char* name;
        std::optional<cloud_server::Faults> faults;  // none: nothing listens
        const char* logged;
    } cases[] = {
        {"down", std::nullopt, "CloudSave: opening \"GameName\" failed ("},
        {"unavailable", unavailable, "CloudSave: opening \"GameName\" failed (status 503); the local save is kept"},
        {"slow", slow, "CloudSave: opening \"GameName\" failed (time-out after 0.5 s); the local save is kept"},
        {"garbage", garbage, "CloudSave: the cloud copy is not the save record's JSON ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<cloud_server::Server> server;
        // Address for the case without a server; the other cases replace it once theirs is
        // running.
        std::string url = "http://127.0.0.1:" + std::to_string(services_server::ClosedPort()) + "/saves";
        if (c.faults) {
            server.emplace(*c.faults);
            url = server->url();
        }
        Device a(StoreAt(url, 0.5));
        a.local.Seed(mine);
        // The raw bytes are kept as well as the record, so that the check also notices a file
        // rewritten with the same content in other bytes.
        const auto before = a.local.FileBytes();

        // A failed open still counts as a finished sign-in; otherwise the game would wait at this
        // point.
        ASSERT_TRUE(SignIn(a.flow));
        // The log start is set once for the whole table. The text for "down" also begins the next
        // two cases' lines, so that case has to stay first to prove anything.
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_EQ(a.handOvers, 1);
        EXPECT_TRUE(a.flow.isInitialized);
        EXPECT_EQ(a.local.OnDisk(), mine);
        EXPECT_EQ(a.local.FileBytes(), before);
        if (server) {
            EXPECT_EQ(Puts(*server), 0) << "nothing uploaded over a copy that was not read";
        }
    }
}

// A null store is how the cloud is switched off. The checks follow the call directly, without
// playing frames, so the hand-over must happen inside the call itself.
TEST_F(CloudSaveFlowTest, WithTheCloudOffNothingIsAskedAndTheGameGoesOn) {
    Device a(nullptr);
    a.local.Seed(Record(false, true));
    const std::uint64_t sent = tl::HttpClient::RequestsStarted();
    a.flow.OpenSavedGames(CloudSave::kSavedGameName);
    EXPECT_TRUE(a.flow.isInitialized);
    EXPECT_EQ(a.handOvers, 1);
    EXPECT_FALSE(a.flow.Busy());
    EXPECT_EQ(tl::HttpClient::RequestsStarted(), sent);
    EXPECT_TRUE(Logged("CloudSave: no cloud folder is set (cloudUrl in services.json, or --cloud-url); the cloud save is "
                       "off and the local save is kept"));
    // With nothing to reconcile the local file is not saved again, unlike in a sign-in that
    // reached the cloud.
    EXPECT_EQ(a.local.adopted, 0);
}

// Without a version an upload could not tell whether the copy had changed since it was read. The
// merge into the local record still happens; the upload is what is left out.
TEST_F(CloudSaveFlowTest, AServerWithoutETagsIsReadButNeverOverwrittenBlindly) {
    struct NoVersions : tl::CloudStore {
        explicit NoVersions(std::shared_ptr<tl::CloudStore> inner) : inner(std::move(inner)) {}
        void Read(const std::string& name, ReadDone done) override {
            inner->Read(name, [done = std::move(done)](tl::CloudRead r) {
                // Everything else in the answer stays, so the flow sees a normal, successful read.
                r.etag.clear();
                done(r);
            });
        }
        void Write(const std::string& name, const std::string& data, const std::string& etag, WriteDone done) override {
            // Writes are still passed on, so an upload made by mistake would reach the server and
            // show in the count.
            inner->Write(name, data, etag, std::move(done));
        }
        std::string Describe() const override { return inner->Describe(); }
        std::shared_ptr<tl::CloudStore> inner;
    };
    cloud_server::Server server;
    server.Store("GameName", Record(true, false).ToJson());
    Device a(std::make_shared<NoVersions>(StoreAt(server.url())));
    a.local.Seed(Record(false, true));

    ASSERT_TRUE(SignIn(a.flow));
    // Promo from the cloud and the rating from the local record; the cloud copy stays without the
    // rating.
    EXPECT_EQ(a.local.OnDisk(), Record(true, true));
    EXPECT_EQ(Puts(server), 0);
    EXPECT_TRUE(Logged("CloudSave: the server gives \"GameName\" no ETag, so the cloud copy is not replaced"));
}

// The game's own save-data manager as the local side: on a new device its first tick has
// already made a fresh record, and the sign-in still brings the cloud's progress in.
class CloudSaveGameTest : public EngineTest {};

TEST_F(CloudSaveGameTest, ANewDeviceTakesTheCloudsProgressIntoTheRecordInUse) {
    tl::MainThreadQueue::Clear();
    test_support::TempFolder data("trackline-cloud-game");
    GameDataHandler* handler = GameDataHandler::EnsureCreated();
    // The path has to be set before the first frame, which makes the fresh record.
    handler->localGameDataPath = (data / "GameData.dat").string();
    Frames(1);
    // Confirms the starting point: the local side is a default record in use, not an absent one.
    ASSERT_EQ(handler->GameData, GameData{});

    cloud_server::Server server;
    server.Store("GameName", Record(true, true, {"com.b.there"}, 5).ToJson());
    tl::HttpClient client;
    tl::HttpCloudStore::Settings s;
    s.folderUrl = server.url();
    GameDataHandlerSide side;
    int handOvers = 0;
    CloudSave flow(std::make_shared<tl::HttpCloudStore>(s, client), side, [&] { ++handOvers; });
    ASSERT_TRUE(SignIn(flow));

    // Both flags arrive, while com.b.there and version 5 stay behind as another device's list.
    EXPECT_EQ(handler->GameData, Record(true, true));
    const auto bytes = tl::Files::ReadAll(data / "GameData.dat");
    ASSERT_TRUE(bytes);
    // The file is decoded as well, because a record changed in memory alone would be lost at the
    // next start.
    EXPECT_EQ(GameDataFile::Decode(*bytes).record, Record(true, true));
    EXPECT_EQ(handOvers, 1);
}

}  // namespace
