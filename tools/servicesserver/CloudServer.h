#pragma once

// A loopback stand-in for a WebDAV folder that keeps the cloud save: GET of a file with its
// ETag, and PUT with the conditions plain WebDAV servers honour (If-Match on the ETag,
// If-None-Match: * for a file that must not exist yet). Files live in memory. Switches make it
// fail the ways a real server does: unavailable (503), slow (answers after a delay), garbage
// (every GET answers a page that is not save data). Used by tools/cloud-server and tests.

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace cloud_server {

struct Faults {
    bool unavailable = false;  // every request answers 503
    bool garbage = false;      // every GET answers 200 with an HTML page and an ETag
    double delaySeconds = 0;   // every answer waits this long first
    // When set, requests must carry these basic-authentication credentials (else 401).
    std::string user;
    std::string password;
};

// One request as the server saw it.
struct Seen {
    std::string method;
    std::string path;
    std::string ifMatch;
    std::string ifNoneMatch;
    int status = 0;
};

class Server {
public:
    explicit Server(Faults faults = {}, int port = 0) : faults_(std::move(faults)) {
        http_ = std::make_unique<httplib::Server>();
        // One request per connection: a stop never waits for an idle kept-alive one.
        http_->set_keep_alive_max_count(1);
        http_->Get(R"(/(.+))", [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
        http_->Put(R"(/(.+))", [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
        if (port == 0) port_ = http_->bind_to_any_port("127.0.0.1");
        else port_ = http_->bind_to_port("127.0.0.1", port) ? port : -1;
        if (port_ > 0) thread_ = std::thread([this] { http_->listen_after_bind(); });
    }
    ~Server() { Stop(); }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    int port() const { return port_; }
    // The folder the game's cloudUrl names; the same folder under "/moved" answers with a
    // redirect to it.
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/saves"; }
    std::string movedUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/moved/saves"; }

    void SetFaults(Faults faults) {
        std::lock_guard lock(mutex_);
        faults_ = std::move(faults);
    }
    // The stored file under the folder, or nothing.
    bool Has(const std::string& name) const {
        std::lock_guard lock(mutex_);
        return files_.count("/saves/" + name) > 0;
    }
    std::string Body(const std::string& name) const {
        std::lock_guard lock(mutex_);
        const auto it = files_.find("/saves/" + name);
        return it == files_.end() ? std::string() : it->second.body;
    }
    // Puts a file in place as another device would have written it.
    void Store(const std::string& name, const std::string& body) {
        std::lock_guard lock(mutex_);
        Keep("/saves/" + name, body);
    }
    std::vector<Seen> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    void Stop() {
        if (stopped_.exchange(true)) return;
        if (http_) http_->stop();
        if (thread_.joinable()) thread_.join();
    }

private:
    struct File {
        std::string body;
        std::string etag;
    };

    static std::string Base64(const std::string& in) {
        static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        unsigned value = 0;
        int bits = -6;
        for (unsigned char c : in) {
            value = ((value << 8) + c) & 0xFFFFFFu;
            bits += 8;
            while (bits >= 0) {
                out.push_back(kAlphabet[(value >> bits) & 0x3F]);
                bits -= 6;
            }
        }
        if (bits > -6) out.push_back(kAlphabet[((value << 8) >> (bits + 8)) & 0x3F]);
        while (out.size() % 4) out.push_back('=');
        return out;
    }

    void Keep(const std::string& path, const std::string& body) {
        files_[path] = File{body, "\"" + std::to_string(++version_) + "\""};
    }

    void Answer(const httplib::Request& req, httplib::Response& res) {
        Faults faults;
        {
            std::lock_guard lock(mutex_);
            faults = faults_;
        }
        // Slow, but never slower than the server's own stop.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(faults.delaySeconds);
        while (!stopped_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));

        std::lock_guard lock(mutex_);
        Seen s{req.method, req.path, req.get_header_value("If-Match"), req.get_header_value("If-None-Match"), 0};
        auto done = [&](int status) {
            res.status = status;
            s.status = status;
            seen_.push_back(s);
        };
        if (faults.unavailable) {
            res.set_content("<html><body>Service unavailable</body></html>", "text/html");
            return done(503);
        }
        // A folder that moved on this same server (a redirect the client may follow).
        if (req.path.rfind("/moved/", 0) == 0) {
            res.set_redirect(req.path.substr(6), 307);
            return done(307);
        }
        if (!faults.user.empty() &&
            req.get_header_value("Authorization") != "Basic " + Base64(faults.user + ":" + faults.password)) {
            res.set_header("WWW-Authenticate", "Basic realm=\"cloud\"");
            return done(401);
        }
        const auto it = files_.find(req.path);
        if (req.method == "GET") {
            if (faults.garbage) {
                res.set_header("ETag", "\"garbage\"");
                res.set_content("<html><body>Welcome to the hotel network</body></html>", "text/html");
                return done(200);
            }
            if (it == files_.end()) return done(404);
            res.set_header("ETag", it->second.etag);
            res.set_content(it->second.body, "application/octet-stream");
            return done(200);
        }
        // PUT: the conditions first, so that two writers never overwrite each other unseen.
        if (s.ifNoneMatch == "*" && it != files_.end()) return done(412);
        if (!s.ifMatch.empty() && (it == files_.end() || (s.ifMatch != "*" && s.ifMatch != it->second.etag)))
            return done(412);
        const bool created = it == files_.end();
        Keep(req.path, req.body);
        res.set_header("ETag", files_[req.path].etag);
        done(created ? 201 : 204);
    }

    Faults faults_;
    int port_ = -1;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    std::atomic<bool> stopped_{false};
    mutable std::mutex mutex_;
    std::map<std::string, File> files_;
    long version_ = 0;
    std::vector<Seen> seen_;
};

}  // namespace cloud_server
