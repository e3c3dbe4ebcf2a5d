/*
 * Runs web requests on one worker thread and hands the answers to the main thread. Send checks the
 * address, puts a Transfer into incoming_ and wakes the worker; Run takes it, StartTransfer sets
 * up one curl handle for the current hop, and a finished hop either starts the next one or ends in
 * Finish. Finish and the early refusals in Send go through Deliver, which posts the callback to
 * MainThreadQueue. The mutex guards incoming_ and stopping_, while the list of active transfers
 * belongs to the worker alone. Shutdown sets stopping_, wakes the worker and joins it.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/net/MainThreadQueue.h"
#include "platform/net/NetworkPacing.h"
#include "platform/net/UrlRules.h"
#include "platform/scene/Log.h"

namespace tl {
namespace {

using Clock = std::chrono::steady_clock;

// The function-local static makes the library's global set-up run once, however many clients are
// made, and it has to come before any other curl call.
void GlobalInit() {
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

// Rounds to whole milliseconds but never below 1, because curl reads a time-out of 0 as "use the
// default" or "no limit": 0.0004 s would otherwise round to 0.
long Milliseconds(double seconds) { return std::max(1L, static_cast<long>(std::lround(seconds * 1000.0))); }

}  // namespace

// ReadHeader stores names in lower case, so lowering the copy of the name here is enough for a
// match in any case.
std::string HttpResponse::Header(std::string name) const {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

// Tests ok first: a refused redirect carries a 3xx status as well, and there the error text says
// more than the number. An empty result means a 2xx answer.
std::string HttpResponse::Problem() const {
    if (!ok) return error.empty() ? "no answer" : error;
    if (status < 200 || status >= 300) return "status " + std::to_string(status);
    return "";
}

// One request through all its hops. Curl keeps plain pointers to the url's owner, the body, the
// headers and the error buffer, so a Transfer stays at one heap address while its handle is
// active. A unique_ptr owns it before and after that time.
struct HttpClient::Transfer {
    HttpRequest request;
    Callback callback;
    std::string url;  // the hop being fetched
    int redirects = 0;
    Clock::time_point deadline;
    CURL* easy = nullptr;
    std::string body;
    std::map<std::string, std::string> headers;
    curl_slist* headerList = nullptr;
    bool overCap = false;
    char errors[CURL_ERROR_SIZE] = {};

    // Frees what belongs to one hop, so the next can start with a new handle. The handle goes
    // before the header list it refers to, and it must already be out of the multi handle.
    // Clearing both pointers makes a second call harmless.
    void Release() {
        if (easy) curl_easy_cleanup(easy);
        easy = nullptr;
        curl_slist_free_all(headerList);
        headerList = nullptr;
    }
    ~Transfer() { Release(); }
};

// If curl_multi_init fails, multi_ stays null and Send answers each accepted address with an
// error.
HttpClient::HttpClient() {
    GlobalInit();
    multi_ = curl_multi_init();
}

// The order matters: the flag is set, the worker is woken and joined, and only then is the multi
// handle freed, since Run uses it until it returns.
HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    // No thread exists if nothing was ever queued, and none is left to join after ShutdownShared.
    if (worker_.joinable()) worker_.join();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpClient::Send(HttpRequest request, Callback callback) {
    // Counted before any check, because Deliver takes one off for refused requests too.
    ++*inFlight_;
    NetworkPacing::RequestStarted();
    if (std::string why = UrlRules::RefusalFor(request.url); !why.empty()) {
        HttpResponse refused;
        refused.url = request.url;
        refused.error = "address refused (" + why + ")";
        Deliver(std::move(callback), std::move(refused));
        return;
    }
    if (!multi_) {
        HttpResponse broken;
        broken.url = request.url;
        broken.error = "the web library did not start";
        Deliver(std::move(callback), std::move(broken));
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->url = request.url;
    // Fixed once, here, so time spent in the queue and on redirects all counts against
    // totalTimeout. It has to be read before the request is moved away below.
    transfer->deadline = Clock::now() + std::chrono::milliseconds(Milliseconds(request.totalTimeout));
    transfer->request = std::move(request);
    transfer->callback = std::move(callback);
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        incoming_.push_back(std::move(transfer));
        // The thread starts with the first queued request; a client whose addresses were all
        // refused never has one.
        if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    }
    // Ends the worker's poll early, so a new request need not wait out its 200 ms. This curl call
    // may be made from another thread than the one using the multi handle.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

// Called from the sending thread for early refusals and from the worker for the rest; either way
// the callback waits in the queue and does not run inside Send.
void HttpClient::Deliver(Callback callback, HttpResponse response) {
    // Captures the shared counter rather than the client, so the entry can still run after the
    // client is destroyed.
    MainThreadQueue::Post([callback = std::move(callback), response = std::move(response), count = inFlight_] {
        // Lowered before the callback, so InFlight no longer counts this request while its
        // callback runs, and a callback that throws cannot leave it counted.
        --*count;
        NetworkPacing::RequestAnswered();
        if (callback) callback(response);
    });
}

namespace {

// Curl hands over the body in pieces, so each is appended. Returning any number other than the
// bytes received would make curl abort the transfer.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    const size_t bytes = size * count;
    body->append(data, bytes);
    return bytes;
}

// Also removes the line ending that curl leaves on each header line. The result is a copy, because
// the view points into curl's own buffer.
std::string Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

// The address without a user or password in it: the library writes the request's
// credentials into the address it resolves a relative redirect against, and they must
// neither follow the redirect nor reach a log line.
std::string WithoutCredentials(const char* url) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url, 0) != CURLUE_OK) return url;
    // Setting a part to null removes it from the parsed address.
    curl_url_set(handle.get(), CURLUPART_USER, nullptr, 0);
    curl_url_set(handle.get(), CURLUPART_PASSWORD, nullptr, 0);
    char* clean = nullptr;
    if (curl_url_get(handle.get(), CURLUPART_URL, &clean, 0) != CURLUE_OK) return url;
    // The text was allocated by curl, so it is copied and then given back with curl_free.
    std::string out = clean;
    curl_free(clean);
    return out;
}

// One header line of the answer. A status line starts a new block (an interim "100 Continue"
// comes before the real answer), so only the final answer's headers are kept.
size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    auto* headers = static_cast<std::map<std::string, std::string>*>(user);
    const size_t bytes = size * count;
    // The data has no terminating zero, so the length must come from the arguments.
    const std::string_view line(data, bytes);
    if (line.rfind("HTTP/", 0) == 0) {
        headers->clear();
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
        // Splits at the first colon only, so a value such as "12:30:00" stays whole. The blank
        // line that ends a header block has no colon and is passed over.
        std::string name = Trimmed(line.substr(0, colon));
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        (*headers)[name] = Trimmed(line.substr(colon + 1));
    }
    return bytes;
}

}  // namespace

// Starts one hop, on the worker thread: for a fresh request and again for each redirect. When it
// returns null, the request has already been answered through Finish, and the caller must not
// touch it again.
HttpClient::Transfer* HttpClient::StartTransfer(void* multi, std::unique_ptr<Transfer> t) {
    // What is left of the whole time, not a new allowance per hop: with a total of 4 s and 1.5 s
    // already used, this hop gets 2.5 s.
    const auto left = std::chrono::duration<double>(t->deadline - Clock::now()).count();
    if (left <= 0.0) {
        HttpResponse late;
        late.url = t->url;
        late.error = "time-out after " + FormatFloat(t->request.totalTimeout) + " s";
        Finish(std::move(t), std::move(late));
        return nullptr;
    }
    CURL* e = curl_easy_init();
    if (!e) {
        HttpResponse broken;
        broken.url = t->url;
        broken.error = "the web library could not make a request";
        Finish(std::move(t), std::move(broken));
        return nullptr;
    }
    t->easy = e;
    // Drops what the previous hop collected, so a redirect page's body does not end up in front of
    // the final one.
    t->body.clear();
    t->headers.clear();
    t->overCap = false;
    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    // Lets Run get from a finished curl handle back to its Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    // Keeps curl from using signals for time-outs, which do not work well with several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);  // each hop is checked here
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // With 2.5 s left, a connect limit of 2 s holds as it is; with 0.5 s left it shrinks to 0.5 s.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(std::min(t->request.connectTimeout, left)));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Milliseconds(left));
    // Stops at once when the server announces a length over the cap; Run sees that as
    // CURLE_FILESIZE_EXCEEDED.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->request.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errors);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Trackline");
    // The cap also holds when the server gives no length or a wrong one.
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION,
                     +[](void* user, curl_off_t, curl_off_t now, curl_off_t, curl_off_t) -> int {
                         auto* tr = static_cast<Transfer*>(user);
                         // A body of exactly maxBodyBytes still passes. A nonzero return aborts
                         // the transfer, and overCap tells Run the reason, as curl's own code
                         // would only say that a callback stopped it.
                         if (static_cast<size_t>(now) > tr->request.maxBodyBytes) {
                             tr->overCap = true;
                             return 1;
                         }
                         return 0;
                     });
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
    // Curl calls the progress function only when this is switched off.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t->body);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &ReadHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t->headers);
    // Decided anew for each hop: a POST that a redirect turned into a GET sends no body or content
    // type.
    const bool withBody = t->request.method == "POST" || t->request.method == "PUT";
    if (withBody) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The body goes out the way a POST does; only the method word on the request line is
        // replaced.
        if (t->request.method == "PUT") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
        // An explicit size sends the body whole even if it contains zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->request.body.size()));
        // Curl does not copy this text, so request.body must stay unchanged until the handle is
        // released.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->request.body.c_str());
        t->headerList = curl_slist_append(t->headerList, ("Content-Type: " + t->request.contentType).c_str());
        // The body goes at once, without first waiting for the server's leave to send it.
        t->headerList = curl_slist_append(t->headerList, "Expect:");
    }
    for (const std::string& header : t->request.headers) t->headerList = curl_slist_append(t->headerList, header.c_str());
    if (t->headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
    // The user and password go with the first address only, as a redirect may lead to another
    // host.
    if (t->redirects == 0 && !t->request.user.empty()) {
        curl_easy_setopt(e, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(e, CURLOPT_USERNAME, t->request.user.c_str());
        curl_easy_setopt(e, CURLOPT_PASSWORD, t->request.password.c_str());
    }
    // Counts hops rather than calls to Send: a request redirected twice adds three.
    ++requestsStarted_;
    if (curl_multi_add_handle(static_cast<CURLM*>(multi), e) != CURLM_OK) {
        HttpResponse broken;
        broken.url = t->url;
        broken.error = "the web library refused the request";
        Finish(std::move(t), std::move(broken));
        return nullptr;
    }
    return t.release();  // owned by the multi handle until it is done (found again through CURLOPT_PRIVATE)
}

// The Transfer is destroyed on return, and its curl handle with it, so the response must already
// hold everything it needs from them.
void HttpClient::Finish(std::unique_ptr<Transfer> t, HttpResponse response) {
    Deliver(std::move(t->callback), std::move(response));
}

// The worker's loop: take new requests, let curl move the data, deal with finished hops, then
// wait. It leaves only when stopping_ is set, which it checks once per round.
void HttpClient::Run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::vector<Transfer*> active;
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> fresh;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            // Takes the whole list at once, so the lock is not held while the transfers are set
            // up.
            fresh.swap(incoming_);
        }
        for (auto& t : fresh) {
            if (Transfer* started = StartTransfer(multi, std::move(t))) active.push_back(started);
        }
        int running = 0;
        // Does whatever can be done without waiting; the waiting is left to the poll at the end of
        // the round.
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &queued)) {
            if (m->msg != CURLMSG_DONE) continue;
            Transfer* raw = nullptr;
            curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &raw);
            // Read before the handle is removed, since removing it makes the message invalid.
            const CURLcode code = m->data.result;
            curl_multi_remove_handle(multi, m->easy_handle);
            // Off the list before the unique_ptr takes over, or the clean-up at shutdown would
            // delete it a second time.
            active.erase(std::remove(active.begin(), active.end(), raw), active.end());
            std::unique_ptr<Transfer> t(raw);

            HttpResponse r;
            r.url = t->url;
            // CURLE_OK means an answer arrived, so a 404 also takes this branch and ends with ok
            // true.
            if (code == CURLE_OK) {
                curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
                char* location = nullptr;
                // Curl gives the target as a full address even when the server sent a relative
                // one. Without a target, as with a 304, the answer counts as final.
                curl_easy_getinfo(t->easy, CURLINFO_REDIRECT_URL, &location);
                if (r.status >= 300 && r.status < 400 && location) {
                    const std::string to = WithoutCredentials(location);
                    if (std::string why = UrlRules::RedirectRefusal(t->url, to); !why.empty()) {
                        r.error = "redirect to " + to + " refused (" + why + ")";
                    } else if (t->redirects >= t->request.maxRedirects) {
                        // With a limit of 5, five redirects are followed and the sixth is refused.
                        r.error = "more than " + std::to_string(t->request.maxRedirects) + " redirects";
                    } else if (t->request.method == "PUT" && r.status == 303) {
                        // A write must never come back as a read that looks like a success.
                        r.error = "a PUT redirected to a GET (status 303) refused";
                    } else {
                        ++t->redirects;
                        // A POST answered by 301, 302 or 303 is fetched again with GET, as
                        // browsers do; a PUT keeps its method.
                        if (t->request.method == "POST" && r.status != 307 && r.status != 308) t->request.method = "GET";
                        // Release frees the handle that owns the location text; the copy in "to"
                        // outlives it.
                        t->url = to;
                        t->Release();
                        if (Transfer* started = StartTransfer(multi, std::move(t))) active.push_back(started);
                        // The request either goes on with its next hop or was answered inside
                        // StartTransfer, so the Finish below must be skipped.
                        continue;
                    }
                } else {
                    r.ok = true;
                    r.body = std::move(t->body);
                    r.headers = std::move(t->headers);
                }
            } else if (t->overCap || code == CURLE_FILESIZE_EXCEEDED) {
                r.error = "body over the cap of " + std::to_string(t->request.maxBodyBytes) + " bytes";
            } else if (code == CURLE_OPERATION_TIMEDOUT) {
                // Names the limit the caller set, though the hop that ran out may have had less
                // time left.
                r.error = "time-out after " + FormatFloat(t->request.totalTimeout) + " s";
            } else {
                // Curl's detailed message is preferred; the general text for the code stands in
                // when the buffer is empty.
                r.error = t->errors[0] ? std::string(t->errors) : std::string(curl_easy_strerror(code));
            }
            Finish(std::move(t), std::move(r));
        }
        // Sleeps until a socket is ready, a wake-up comes or 200 ms have passed.
        curl_multi_poll(multi, nullptr, 0, 200, nullptr);
    }
    // Abandoned at shutdown: nobody is left to hear the answers.
    for (Transfer* raw : active) {
        // The handle must leave the multi handle before the Transfer's destructor frees it.
        curl_multi_remove_handle(multi, raw->easy);
        delete raw;
    }
}

namespace {
HttpClient* g_shared = nullptr;
}

HttpClient& HttpClient::Shared() {
    if (!g_shared) g_shared = new HttpClient();  // stopped by ShutdownShared, never freed
    return *g_shared;
}

void HttpClient::ShutdownShared() {
    // Only if it was ever made: a run without addresses never starts the web library.
    if (!g_shared) return;
    HttpClient& client = *g_shared;
    {
        std::lock_guard lock(client.mutex_);
        client.stopping_ = true;
    }
    curl_multi_wakeup(static_cast<CURLM*>(client.multi_));
    // Once this returns, the worker can post no further answers. The client object itself stays,
    // so references from Shared remain valid.
    if (client.worker_.joinable()) client.worker_.join();
}

}  // namespace tl
