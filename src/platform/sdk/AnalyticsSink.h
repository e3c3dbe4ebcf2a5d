#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/HttpClient.h"

namespace tl {

// How much the analytics sink keeps, and how it retries.
struct AnalyticsLimits {
    // The file is trimmed to half of this when a line would take it over.
    std::size_t maxFileBytes = 256 * 1024;
    std::size_t maxQueued = 500;
    std::size_t batchSize = 50;
    // A batch goes when it is full, or when its first event has waited this long.
    double flushSeconds = 5.0;
    // After a failed post the next try waits this long, doubling up to maxRetrySeconds.
    double firstRetrySeconds = 2.0;
    double maxRetrySeconds = 300.0;
};

// The desktop stand-in for the analytics services: every event becomes one JSON line in a
// file in the data folder and, when an address is configured, is posted there in batches.
//
// A line holds the event, its parameters, the service it was meant for, a random install id
// and a sequence number, and nothing else: no name, no path, nothing that points at a person.
// The file is capped (the oldest lines go first) and so is the upload queue (the oldest events
// go first, and are counted), so a player who is offline for weeks never fills a disk or the
// memory. Switched off, nothing is written or sent and what waited to be sent is dropped.
class AnalyticsSink {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kInstallIdFileName = "analytics-install-id";

    using Limits = AnalyticsLimits;
    // Sends one request; the answer comes back on the game thread (HttpClient by default).
    using Poster = std::function<void(HttpRequest, std::function<void(const HttpResponse&)>)>;

    // `uploadUrl` empty: the file only. An address UrlRules refuses is logged and not used.
    AnalyticsSink(std::filesystem::path folder, std::string uploadUrl, Limits limits = {}, Poster poster = {});
    ~AnalyticsSink();
    AnalyticsSink(const AnalyticsSink&) = delete;
    AnalyticsSink& operator=(const AnalyticsSink&) = delete;

    void SetEnabled(bool enabled);
    bool enabled() const { return enabled_; }

    // One event for one service. `value` is the service's single number where it takes one.
    void Record(std::string_view service, std::string_view event, const nlohmann::json& params = nlohmann::json::object(),
                std::optional<double> value = std::nullopt);
    // Game thread, once a frame: sends the next batch when one is due. `now` in seconds, any
    // steadily rising clock (the run's unscaled time).
    void Pump(double now);

    // Events waiting to be sent, in flight included, and the bytes they hold.
    std::size_t queued() const { return queue_.size() + inFlight_.size(); }
    std::size_t queuedBytes() const { return queuedBytes_; }
    // Events given up because the queue was full.
    std::uint64_t dropped() const { return dropped_; }
    // Events the server took.
    std::uint64_t delivered() const { return delivered_; }
    // Posts started, and the seconds the next try waits after a failure.
    std::uint64_t posts() const { return posts_; }
    double retryDelay() const { return retryDelay_; }
    bool uploading() const { return !uploadUrl_.empty(); }

    // The install id, made and stored on first use.
    const std::string& installId();
    std::filesystem::path file() const { return folder_ / kFileName; }

    // The sink the analytics wrappers write to (the live handler's); null when there is none.
    static AnalyticsSink* Current();
    static void SetCurrent(AnalyticsSink* sink);

private:
    void OpenFile();
    void Append(const std::string& line);
    void Enqueue(std::string line);
    void DropOldest();
    void Post();

    std::filesystem::path folder_;
    std::string uploadUrl_;
    Limits limits_;
    Poster poster_;
    bool enabled_ = true;

    bool fileOpened_ = false;
    bool writeFailed_ = false;
    std::ofstream out_;
    std::size_t fileBytes_ = 0;
    std::uint64_t nextSeq_ = 1;
    std::string installId_;

    std::deque<std::string> queue_;
    std::vector<std::string> inFlight_;
    std::size_t queuedBytes_ = 0;
    std::uint64_t dropped_ = 0;
    std::uint64_t delivered_ = 0;
    std::uint64_t posts_ = 0;
    double now_ = 0.0;
    double waitingSince_ = -1.0;
    double nextTry_ = 0.0;
    double retryDelay_ = 0.0;
    // Answers of posts made before a switch-off (or after the sink is gone) are ignored.
    std::uint64_t generation_ = 0;
    std::shared_ptr<AnalyticsSink*> self_;
};

}  // namespace tl
