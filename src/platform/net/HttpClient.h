#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tl {

struct HttpRequest {
    std::string method = "GET";  // GET, POST or PUT
    std::string url;
    std::string body;             // POST and PUT only
    std::string contentType = "application/json";
    // Extra request headers, each "Name: value" (If-Match, If-None-Match, ...).
    std::vector<std::string> headers;
    // Basic authentication for the first address only: a redirect never carries it on, and
    // neither is ever written to the log.
    std::string user;
    std::string password;
    double connectTimeout = 2.0;  // seconds to set up the connection (TLS included)
    double totalTimeout = 4.0;    // seconds for the whole exchange, redirects included
    std::size_t maxBodyBytes = 1u << 20;
    int maxRedirects = 5;
};

struct HttpResponse {
    // The exchange completed: an answer came back, whatever its status. False for every
    // transport failure (no connection, time-out, TLS, a refused address or redirect, a body
    // over the cap), with `error` saying which.
    bool ok = false;
    long status = 0;
    std::string body;
    std::string error;
    std::string url;  // the address that answered (after redirects)
    // The answer's headers by lower-case name (the last one where a name repeats).
    std::map<std::string, std::string> headers;

    // The header's value, or empty; `name` in any case.
    std::string Header(std::string name) const;
    bool Succeeded() const { return ok && status >= 200 && status < 300; }
    // "status 404", "time-out after 2 s", ...: what went wrong, for the log.
    std::string Problem() const;
};

// Web requests on a worker thread of its own (libcurl's multi interface): Send returns at
// once and the answer is handed to the game thread through MainThreadQueue, so no request
// ever holds up a frame. TLS certificates and host names are always verified; redirects are
// followed here rather than by the library, so every hop is checked against UrlRules.
class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    HttpClient();
    ~HttpClient();  // abandons what is in flight and joins the worker
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Game thread. `callback` runs on the game thread, exactly once, in a later frame.
    void Send(HttpRequest request, Callback callback);
    // Requests whose callback has not run yet.
    std::size_t InFlight() const { return *inFlight_; }

    // The game's client, made on first use; ShutdownShared stops it at exit.
    static HttpClient& Shared();
    static void ShutdownShared();
    // Requests that went out to the network in this process (refused addresses not counted).
    static std::uint64_t RequestsStarted() { return requestsStarted_; }

private:
    struct Transfer;
    void Run();
    // The transfer now owned by the multi handle, or null when it ended at once (answered).
    Transfer* StartTransfer(void* multi, std::unique_ptr<Transfer> transfer);
    void Finish(std::unique_ptr<Transfer> transfer, HttpResponse response);
    void Deliver(Callback callback, HttpResponse response);

    std::mutex mutex_;
    std::vector<std::unique_ptr<Transfer>> incoming_;
    bool stopping_ = false;
    void* multi_ = nullptr;  // CURLM*, owned by the worker
    std::thread worker_;
    std::shared_ptr<std::atomic<std::size_t>> inFlight_ = std::make_shared<std::atomic<std::size_t>>(0);
    static inline std::atomic<std::uint64_t> requestsStarted_{0};
};

}  // namespace tl
