// The analytics sink on its own: what a line holds, the file's cap, the upload queue's cap and
// its retries while offline, batches to a server, and the player's switch.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/HttpClient.h"
#include "platform/net/MainThreadQueue.h"
#include "platform/sdk/AnalyticsSink.h"
#include "platform/sdk/DesktopSocialProvider.h"
#include "servicesserver/ServicesServer.h"
#include "support/TempFolder.h"

namespace {

using Json = nlohmann::json;
using tl::AnalyticsSink;

// Feeds events to a sink directly and checks its file, its queue and its posts. Record writes a
// line and, if uploading is possible, queues it; Pump, given the current time, posts what is due,
// and the answer either counts the batch as delivered or sets a retry delay. Time is whatever the
// test passes to Pump, so hours could go by in an instant; only the tests with a real server also
// wait in real time. The helper here parses the file line by line and throws on a line that is not
// valid JSON.
std::vector<Json> Lines(const std::filesystem::path& file) {
    std::vector<Json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
}

// A network that is never there: every post fails at once, and the posts are counted.
struct Offline {
    int posts = 0;
    // The callable holds a pointer to this object, so the object must outlive the sink; the tests
    // declare it first. The answer arrives inside the post call itself, so no main-thread queue is
    // involved.
    AnalyticsSink::Poster poster() {
        return [this](tl::HttpRequest, std::function<void(const tl::HttpResponse&)> answer) {
            ++posts;
            tl::HttpResponse failed;
            failed.error = "no connection";
            answer(failed);
        };
    }
};

TEST(AnalyticsSink, ALineHoldsTheEventAndNothingThatPointsAtAPerson) {
    test_support::TempFolder folder("trackline-analytics");
    std::string id;
    {
        // The inner block ends this sink before the next one is built, so the id and the running
        // number can only come from the folder.
        AnalyticsSink sink(folder.path(), "");
        sink.Record("FirebaseAnalyticsHandler_Velmora", "Level_Completed", {{"level_no", 12}});
        sink.Record("GameAnalytics_Handler_Velmora", "Menu_Page", Json::object(), 3.0);
        id = sink.installId();
    }
    // A later run keeps the install id and goes on counting.
    AnalyticsSink again(folder.path(), "");
    again.Record("EngineAnalyticsHandler_Velmora", "Game_Page");
    EXPECT_EQ(again.installId(), id);

    // The second sink is still alive here, so its line must reach the file without waiting for the
    // sink to be destroyed.
    const auto lines = Lines(folder / AnalyticsSink::kFileName);
    ASSERT_EQ(lines.size(), 3u);
    // Comparing the whole object, not single fields, also fails on any extra field in the line.
    EXPECT_EQ(lines[0], Json::parse(R"({"seq":1,"install":")" + id +
                                    R"(","service":"FirebaseAnalyticsHandler_Velmora","event":"Level_Completed","params":{"level_no":12}})"));
    EXPECT_EQ(lines[1]["value"], 3.0);
    EXPECT_EQ(lines[2]["seq"], 3);
    EXPECT_EQ(id.size(), 32u);
    std::ifstream in(folder / AnalyticsSink::kFileName);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find(tl::DesktopSocialProvider::SystemUserName()), std::string::npos);
    EXPECT_EQ(text.str().find(folder.path().string()), std::string::npos);
}

TEST(AnalyticsSink, ADamagedInstallIdIsReplacedAndTheNewOneKept) {
    test_support::TempFolder folder("trackline-analytics");
    // The temporary stream closes at the end of this statement, so the damaged file is complete
    // before the sink reads it.
    std::ofstream(folder / AnalyticsSink::kInstallIdFileName) << "not an id";
    AnalyticsSink sink(folder.path(), "");
    const std::string id = sink.installId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(AnalyticsSink(folder.path(), "").installId(), id);
}

TEST(AnalyticsSink, TheFileKeepsTheNewestLinesWithinItsCap) {
    test_support::TempFolder folder("trackline-analytics");
    AnalyticsSink::Limits limits;
    limits.maxFileBytes = 4000;
    AnalyticsSink sink(folder.path(), "", limits);
    // A line here takes roughly 150 bytes, so 300 of them need some 44,000 and the cap of 4000
    // holds fewer than thirty.
    for (int i = 0; i < 300; ++i) sink.Record("EngineAnalyticsHandler_Velmora", "Game_Page", {{"Game_Page", i}});
    EXPECT_LE(std::filesystem::file_size(folder / AnalyticsSink::kFileName), limits.maxFileBytes);
    const auto lines = Lines(folder / AnalyticsSink::kFileName);
    // Emptying the file at the cap would also satisfy the size check; this one asks that a fair
    // number of lines survive.
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines.back()["seq"], 300);
    // Numbers without a gap up to 300 show that lines were dropped from the old end only.
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i]["seq"], lines[i - 1]["seq"].get<int>() + 1);
}

TEST(AnalyticsSink, OfflineTheQueueStaysWithinItsCapAndRetriesBackOff) {
    test_support::TempFolder folder("trackline-analytics");
    Offline network;
    AnalyticsSink::Limits limits;
    limits.maxQueued = 200;
    limits.batchSize = 50;
    limits.maxFileBytes = 64 * 1024;
    AnalyticsSink sink(folder.path(), "https://analytics.trackline.invalid/events", limits, network.poster());
    std::size_t bytesAtCap = 0;
    double now = 0.0;
    std::vector<double> delays;
    for (int i = 0; i < 10000; ++i) {
        sink.Record("FirebaseAnalyticsHandler_Velmora", "Game_Page", {{"level_no", i % 30 + 1}});
        // A quarter of a second for each event, so 10000 events span 2500 simulated seconds.
        now += 0.25;
        const double before = sink.retryDelay();
        sink.Pump(now);
        // Notes only changes of the delay, so repeated waits of 300 seconds appear once in the
        // list.
        if (sink.retryDelay() != before) delays.push_back(sink.retryDelay());
        ASSERT_LE(sink.queued(), limits.maxQueued) << "after " << i + 1 << " events";
        if (i + 1 == 1000) {
            bytesAtCap = sink.queuedBytes();
        }
        if (i + 1 > 1000) {
            // The queue has been full since event 200, so its size should have settled by event
            // 1000. The five per cent allow for longer numbers in later events.
            ASSERT_LE(sink.queuedBytes(), bytesAtCap + bytesAtCap / 20) << "the queue's memory grows";
        }
    }
    EXPECT_EQ(sink.queued(), limits.maxQueued);
    EXPECT_EQ(sink.dropped(), 10000u - limits.maxQueued);
    EXPECT_EQ(sink.delivered(), 0u);
    // 2500 seconds offline: doubling waits, capped at five minutes, so only a handful of tries.
    EXPECT_EQ(delays, (std::vector<double>{2, 4, 8, 16, 32, 64, 128, 256, 300}));
    // Eight waits from 2 to 256 seconds add up to 510, which makes nine posts. Six more follow 300
    // seconds apart, the last 2310 seconds after the first; a sixteenth would come at 2610, past
    // the end.
    EXPECT_EQ(network.posts, 15);
}

// Plays frames (the main-thread queue and the sink's pump) until `done` or a real-time limit.
template <class Done>
bool PumpUntil(AnalyticsSink& sink, double& now, Done done, double seconds = 10.0) {
    // Two clocks run here: the deadline is real time, because a server has to answer, while the
    // sink sees simulated frames of 1/60 second. The caller's clock is advanced by reference, so
    // it never jumps back between calls.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        now += 1.0 / 60.0;
        sink.Pump(now);
        tl::MainThreadQueue::RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

TEST(AnalyticsSink, EventsReachTheServerInBatchesAndWaitWhileItIsDown) {
    tl::MainThreadQueue::Clear();
    test_support::TempFolder folder("trackline-analytics");
    services_server::Server server(folder.path(), {});
    AnalyticsSink sink(folder.path(), server.url() + "/echo");
    double now = 0.0;
    for (int i = 0; i < 120; ++i) sink.Record("EngineAnalyticsHandler_Velmora", "Menu_Page");
    // 120 events make two full batches of 50 and a rest of 20. The exact 100 can be caught because
    // that rest is held back for a while.
    ASSERT_TRUE(PumpUntil(sink, now, [&] { return sink.delivered() == 100; })) << sink.delivered();
    EXPECT_EQ(sink.queued(), 20u) << "the rest waits for a full batch or its time";
    ASSERT_TRUE(PumpUntil(sink, now, [&] { return sink.delivered() == 120; }));
    EXPECT_EQ(server.requests(), (std::vector<std::string>{"/echo", "/echo", "/echo"}));

    // The server goes away: what comes now waits, and is not lost, until the cap.
    server.Stop();
    sink.Record("EngineAnalyticsHandler_Velmora", "Game_Page");
    // Read before pumping, so the difference below is exactly the one post that failed.
    const std::uint64_t posts = sink.posts();
    ASSERT_TRUE(PumpUntil(sink, now, [&] { return sink.retryDelay() > 0.0; }));
    EXPECT_EQ(sink.posts(), posts + 1);
    // The failed event is still in the queue, ready for the next try.
    EXPECT_EQ(sink.queued(), 1u);
}

TEST(AnalyticsSink, SwitchedOffNothingIsWrittenNothingSentAndTheQueueIsDropped) {
    tl::MainThreadQueue::Clear();
    test_support::TempFolder folder("trackline-analytics");
    Offline network;
    AnalyticsSink sink(folder.path(), "https://analytics.trackline.invalid/events", {}, network.poster());
    sink.Record("FirebaseAnalyticsHandler_Velmora", "Menu_Page");
    ASSERT_EQ(sink.queued(), 1u);
    const auto written = std::filesystem::file_size(folder / AnalyticsSink::kFileName);
    sink.SetEnabled(false);
    EXPECT_EQ(sink.queued(), 0u);
    // Simulated time reaches 990 seconds, so a batch would long be due if anything had been
    // queued.
    for (int i = 0; i < 100; ++i) {
        sink.Record("FirebaseAnalyticsHandler_Velmora", "Game_Page");
        sink.Pump(i * 10.0);
    }
    EXPECT_EQ(std::filesystem::file_size(folder / AnalyticsSink::kFileName), written);
    EXPECT_EQ(network.posts, 0);
    EXPECT_EQ(sink.queued(), 0u);
}

TEST(AnalyticsSink, AnAddressTheRulesRefuseIsNeverPosted) {
    test_support::TempFolder folder("trackline-analytics");
    Offline network;
    AnalyticsSink sink(folder.path(), "http://analytics.example.com/events", {}, network.poster());
    EXPECT_FALSE(sink.uploading());
    // Sixty events pumped at 100 seconds would be due for posting by number as well as by time.
    // The empty queue shows that nothing is hoarded for an address that will not be used.
    for (int i = 0; i < 60; ++i) sink.Record("FirebaseAnalyticsHandler_Velmora", "Game_Page");
    sink.Pump(100.0);
    EXPECT_EQ(network.posts, 0);
    EXPECT_EQ(sink.queued(), 0u);
}

}  // namespace
