#pragma once

// A small web server for the game's start-up services: the two configuration documents, the
// promoted games' pictures (any file of the folder, sub-folders included) and the server time,
// the connectivity probe and the install count, with switches
// that make it misbehave the ways real servers do. Used by tools/services-server and tests.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace services_server {

struct Faults {
    std::set<std::string> missing;       // these files answer 404
    std::set<std::string> notJson;       // these files answer a page that is not JSON
    std::set<std::string> redirectHttp;  // these files redirect to a plain http address elsewhere
    std::set<std::string> oversize;      // these files answer a body of 1 MiB
    std::set<std::string> truncated;     // these files answer only their first half, as a cut download
    std::set<std::string> oversizePicture;  // these files answer themselves padded to 3 MiB
    std::string timeText;                // the time endpoint's body; empty: the time now
    bool hang = false;                   // accept connections and never answer
};

class Server {
public:
    Server(std::filesystem::path folder, Faults faults, int port = 0)
        : folder_(std::move(folder)), faults_(std::move(faults)) {
        if (faults_.hang) StartHanging(port);
        else StartServing(port);
    }
    ~Server() { Stop(); }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Paths asked for, in order.
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    void Stop() {
        if (stopped_.exchange(true)) return;
        if (http_) http_->stop();
        if (thread_.joinable()) thread_.join();
        for (int fd : held_) ::close(fd);
        if (listener_ >= 0) ::close(listener_);
    }

private:
    static std::string TimeNow() {
        const std::time_t now = std::time(nullptr);
        std::tm t{};
        localtime_r(&now, &t);
        char text[32];
        std::strftime(text, sizeof text, "%d-%m-%Y#%H:%M:%S", &t);
        return text;
    }

    static std::string ContentType(const std::string& name) {
        auto endsWith = [&](const char* ext) {
            const std::string e(ext);
            return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
        };
        if (endsWith(".jpg") || endsWith(".jpeg")) return "image/jpeg";
        if (endsWith(".png")) return "image/png";
        return "application/json";
    }

    void Record(const std::string& path) {
        std::lock_guard lock(mutex_);
        requests_.push_back(path);
    }

    void StartServing(int port) {
        http_ = std::make_unique<httplib::Server>();
        http_->Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req.path);
            const std::string name = req.path.substr(1);
            if (name.empty()) return res.set_content("Trackline services", "text/plain");
            if (name == "time") return res.set_content(faults_.timeText.empty() ? TimeNow() : faults_.timeText, "text/plain");
            if (name == "gamedownload/installcount.php") return res.set_content("OK", "text/plain");
            // A document that moved on this same server, as a redirect that may be followed.
            if (name.rfind("moved/", 0) == 0) return res.set_redirect("/" + name.substr(6));
            if (faults_.missing.count(name)) {
                res.status = 404;
                return res.set_content("<html><body>Not found</body></html>", "text/html");
            }
            if (faults_.notJson.count(name)) return res.set_content("<html><body>Maintenance</body></html>", "text/html");
            if (faults_.redirectHttp.count(name)) return res.set_redirect("http://trackline.invalid/" + name);
            if (faults_.oversize.count(name)) return res.set_content(std::string(1u << 20, ' '), "application/json");
            const std::filesystem::path file = folder_ / name;
            std::ifstream in(file, std::ios::binary);
            if (name.find("..") != std::string::npos || !in) {
                res.status = 404;
                return res.set_content("Not found", "text/plain");
            }
            std::stringstream read;
            read << in.rdbuf();
            std::string body = read.str();
            // The length header matches what is sent: the picture itself is cut, not the transfer.
            if (faults_.truncated.count(name)) body.resize(body.size() / 2);
            if (faults_.oversizePicture.count(name) && body.size() < (3u << 20)) body.resize(3u << 20, '\0');
            res.set_content(body, ContentType(name));
        });
        // Answers what it was sent, for trying requests that carry a body.
        http_->Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            Record(req.path);
            res.set_content(req.body, "text/plain");
        });
        if (port == 0) port_ = http_->bind_to_any_port("127.0.0.1");
        else port_ = http_->bind_to_port("127.0.0.1", port) ? port : -1;
        if (port_ > 0) thread_ = std::thread([this] { http_->listen_after_bind(); });
    }

    // A listener that takes every connection and says nothing, as a stuck server does.
    void StartHanging(int port) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        const int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0) {
            port_ = -1;
            return;
        }
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            while (!stopped_) {
                pollfd p{listener_, POLLIN, 0};
                if (::poll(&p, 1, 50) <= 0) continue;
                const int fd = ::accept(listener_, nullptr, nullptr);
                if (fd >= 0) held_.push_back(fd);
                Record("(held)");
            }
        });
    }

    std::filesystem::path folder_;
    Faults faults_;
    int port_ = -1;
    std::unique_ptr<httplib::Server> http_;
    int listener_ = -1;
    std::vector<int> held_;
    std::thread thread_;
    std::atomic<bool> stopped_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

// A loopback port that nothing listens on (bound, then closed).
inline int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

}  // namespace services_server
