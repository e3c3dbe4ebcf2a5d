/*
 * Turns each recorded event into a numbered JSON line, appends it to a size-capped file and, when
 * an upload address was accepted, also queues it for posting in batches. Record writes to the file
 * at once and fills the queue; Pump, fed a rising clock, decides when Post moves a batch from
 * queue_ to inFlight_. The answer either counts that batch as delivered or puts it back behind a
 * growing delay. One batch is out at a time, and queuedBytes_ covers both containers. Nothing here
 * locks, so calls and answers have to come on the same thread.
 */
#include "platform/sdk/AnalyticsSink.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>
#include <sstream>

#include "platform/net/UrlRules.h"
#include "platform/scene/Log.h"
#include "platform/storage/Files.h"

namespace tl {
namespace {

AnalyticsSink* current = nullptr;

// Takes unsigned char because isxdigit is undefined for the negative values a plain char can hold.
bool IsInstallId(const std::string& text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

// 128 random bits as hex. The operating system's generator, not the game's: the game's own
// random sequence decides what a player meets on the line and must not move.
std::string NewInstallId() {
    std::random_device device;
    std::ostringstream id;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        // The zero padding keeps each part at eight digits, so four parts make the 32 that
        // IsInstallId demands. Without it a small number would give a short id, refused on the
        // next run.
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        id << part;
    }
    return id.str();
}

}  // namespace

AnalyticsSink::AnalyticsSink(std::filesystem::path folder, std::string uploadUrl, Limits limits, Poster poster)
    : folder_(std::move(folder)), limits_(limits), poster_(std::move(poster)), self_(std::make_shared<AnalyticsSink*>(this)) {
    limits_.maxQueued = std::max<std::size_t>(limits_.maxQueued, 1);
    // Comes after maxQueued is raised to at least 1, since clamp needs its lower bound no higher
    // than its upper. A batch size of 50 with room for 10 becomes 10.
    limits_.batchSize = std::clamp<std::size_t>(limits_.batchSize, 1, limits_.maxQueued);
    if (!uploadUrl.empty()) {
        if (const std::string refusal = UrlRules::RefusalFor(uploadUrl); !refusal.empty())
            Log::Warning("Analytics: events are not sent to " + uploadUrl + ": " + refusal);
        else
            uploadUrl_ = std::move(uploadUrl);
    }
    if (!poster_)
        poster_ = [](HttpRequest request, std::function<void(const HttpResponse&)> answer) {
            HttpClient::Shared().Send(std::move(request), std::move(answer));
        };
}

AnalyticsSink::~AnalyticsSink() {
    *self_ = nullptr;
    // Leaves the pointer alone when another sink has already taken this one's place.
    if (current == this) current = nullptr;
}

AnalyticsSink* AnalyticsSink::Current() { return current; }
void AnalyticsSink::SetCurrent(AnalyticsSink* sink) { current = sink; }

void AnalyticsSink::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled) return;
    queue_.clear();
    inFlight_.clear();
    queuedBytes_ = 0;
    waitingSince_ = -1.0;
    // An old answer can arrive after the sink is switched on again and a new batch is in flight.
    // The changed number keeps that answer from settling the wrong batch.
    ++generation_;
    Log::Info("Analytics: switched off; nothing is recorded or sent");
}

const std::string& AnalyticsSink::installId() {
    if (!installId_.empty()) return installId_;
    const std::filesystem::path path = folder_ / kInstallIdFileName;
    if (std::optional<std::string> stored = Files::ReadAll(path)) {
        // The id is stored with a line break after it, which has to go before the length check.
        std::string text = *stored;
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
        if (IsInstallId(text)) return installId_ = text;
        Log::Warning("Analytics: " + path.filename().string() + " does not hold an install id; a new one is made");
    }
    // Set before the write, so later calls in this run return the same id even if it could not be
    // stored.
    installId_ = NewInstallId();
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    Files::WriteAtomically(path, installId_ + "\n");
    return installId_;
}

// The file's size, and the sequence number after its last line, so numbers keep rising from
// one run to the next.
void AnalyticsSink::OpenFile() {
    fileOpened_ = true;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (std::optional<std::string> text = Files::ReadAll(file())) {
        fileBytes_ = text->size();
        // Skips the closing line breaks to find the last line with text. A file ending in a line
        // with seq 7 makes nextSeq_ 8.
        std::size_t end = text->find_last_not_of('\n');
        if (end != std::string::npos) {
            const std::size_t start = text->rfind('\n', end);
            const std::string last = text->substr(start == std::string::npos ? 0 : start + 1, end + 1 - (start == std::string::npos ? 0 : start + 1));
            // With exceptions turned off, a broken line parses to a discarded value, which is not
            // an object, so nextSeq_ keeps its value.
            const nlohmann::json j = nlohmann::json::parse(last, nullptr, false);
            if (j.is_object() && j.contains("seq") && j["seq"].is_number_unsigned()) nextSeq_ = j["seq"].get<std::uint64_t>() + 1;
        }
    }
    out_.open(file(), std::ios::binary | std::ios::app);
}

void AnalyticsSink::Append(const std::string& line) {
    if (!fileOpened_) OpenFile();
    const std::size_t bytes = line.size() + 1;
    if (fileBytes_ + bytes > limits_.maxFileBytes) {
        // Keep the newest lines, down to half the cap, so trimming is rare.
        out_.close();
        std::string text = Files::ReadAll(file()).value_or("");
        std::size_t from = 0;
        // Cuts whole lines from the front until the rest and the new line fit in half the cap:
        // 131072 bytes with the default 262144. A new line larger than that half empties the file
        // first.
        while (from < text.size() && text.size() - from + bytes > limits_.maxFileBytes / 2) {
            const std::size_t next = text.find('\n', from);
            from = next == std::string::npos ? text.size() : next + 1;
        }
        text.erase(0, from);
        Files::WriteAtomically(file(), text);
        fileBytes_ = text.size();
        out_.open(file(), std::ios::binary | std::ios::app);
    }
    out_ << line << '\n';
    out_.flush();
    if (!out_) {
        if (!writeFailed_) Log::Warning("Analytics: cannot write " + file().filename().string() + "; events are not kept");
        writeFailed_ = true;
        // Clears the error state so the next event tries to write again; the warning is given once
        // per sink.
        out_.clear();
        return;
    }
    fileBytes_ += bytes;
}

void AnalyticsSink::Record(std::string_view service, std::string_view event, const nlohmann::json& params,
                           std::optional<double> value) {
    if (!enabled_) return;
    // Has to run before the line is built, because OpenFile sets nextSeq_ from what earlier runs
    // left in the file.
    if (!fileOpened_) OpenFile();
    nlohmann::json line = {{"seq", nextSeq_++},
                           {"install", installId()},
                           {"service", std::string(service)},
                           {"event", std::string(event)},
                           {"params", params.is_object() ? params : nlohmann::json::object()}};
    if (value) line["value"] = *value;
    std::string text = line.dump();
    Append(text);
    if (!uploadUrl_.empty()) Enqueue(std::move(text));
}

void AnalyticsSink::DropOldest() {
    queuedBytes_ -= queue_.front().size();
    queue_.pop_front();
    ++dropped_;
}

void AnalyticsSink::Enqueue(std::string line) {
    // The batch in flight counts towards the cap: it comes back to the queue if its post fails.
    while (!queue_.empty() && queued() >= limits_.maxQueued) DropOldest();
    // Still full with an empty queue_ means the batch in flight takes up all the room. It cannot
    // be dropped while its answer is out, so the new event is given up instead.
    if (queued() >= limits_.maxQueued) {
        ++dropped_;
        return;
    }
    queuedBytes_ += line.size();
    queue_.push_back(std::move(line));
}

void AnalyticsSink::Pump(double now) {
    now_ = now;
    if (!enabled_ || uploadUrl_.empty() || queue_.empty() || !inFlight_.empty()) return;
    // The wait is counted from the first Pump that sees the event, not from Record. With the
    // defaults, three events first seen at 10.0 go at 15.0, while 50 go at once if no retry delay
    // is running.
    if (waitingSince_ < 0.0) waitingSince_ = now;
    if (now < nextTry_) return;
    if (queue_.size() < limits_.batchSize && now - waitingSince_ < limits_.flushSeconds) return;
    Post();
}

void AnalyticsSink::Post() {
    const std::size_t count = std::min(limits_.batchSize, queue_.size());
    std::string body = "[";
    for (std::size_t i = 0; i < count; ++i) {
        if (i) body += ',';
        body += queue_.front();
        // The text moves to inFlight_ but stays in queuedBytes_; the bytes come off when the batch
        // is delivered, dropped or cleared by a switch-off.
        inFlight_.push_back(std::move(queue_.front()));
        queue_.pop_front();
    }
    body += ']';
    HttpRequest request;
    request.method = "POST";
    request.url = uploadUrl_;
    request.body = std::move(body);
    request.connectTimeout = 3.0;
    request.totalTimeout = 10.0;
    request.maxBodyBytes = 64 * 1024;
    ++posts_;
    const std::uint64_t generation = generation_;
    std::weak_ptr<AnalyticsSink*> self = self_;
    poster_(std::move(request), [self, generation](const HttpResponse& response) {
        const auto alive = self.lock();
        // Either the shared pointer is gone with the sink, or the destructor has begun and set the
        // inner pointer to null.
        if (!alive || !*alive) return;
        AnalyticsSink& sink = **alive;
        if (generation != sink.generation_) return;
        if (response.Succeeded()) {
            sink.delivered_ += sink.inFlight_.size();
            for (const std::string& line : sink.inFlight_) sink.queuedBytes_ -= line.size();
            sink.inFlight_.clear();
            sink.retryDelay_ = 0.0;
            // Events recorded while the post was out start a fresh wait from the last Pump's time.
            sink.waitingSince_ = sink.queue_.empty() ? -1.0 : sink.now_;
            return;
        }
        // Back to the front of the queue, oldest first; over the cap the oldest give way.
        for (auto it = sink.inFlight_.rbegin(); it != sink.inFlight_.rend(); ++it) sink.queue_.push_front(std::move(*it));
        sink.inFlight_.clear();
        while (sink.queue_.size() > sink.limits_.maxQueued) sink.DropOldest();
        // With the defaults the delays run 2, 4, 8 and so on to 256, then stay at 300. A success
        // sets the delay back to 0, so the next failure starts at 2 again.
        sink.retryDelay_ = sink.retryDelay_ <= 0.0 ? sink.limits_.firstRetrySeconds
                                                   : std::min(sink.retryDelay_ * 2.0, sink.limits_.maxRetrySeconds);
        sink.nextTry_ = sink.now_ + sink.retryDelay_;
        // With the defaults this holds for the first failure in a row only, so a long time offline
        // does not fill the log.
        if (sink.retryDelay_ == sink.limits_.firstRetrySeconds)
            Log::Warning("Analytics: events not sent (" + response.Problem() + "); they wait and are sent again");
    });
}

}  // namespace tl
