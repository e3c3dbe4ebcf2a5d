/*
 * Reads and writes named saves over HTTP, building both requests from the same settings and
 * turning each response into a result for the callback. The ETag that Read hands out is what the
 * caller gives back to Write, which lets the server notice a change made in between.
 */
#include "platform/sdk/HttpCloudStore.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/net/HttpClient.h"

namespace tl {

HttpCloudStore::HttpCloudStore(Settings settings) : settings_(std::move(settings)) {}

// Only the client's address is kept, so the client must outlive the store.
HttpCloudStore::HttpCloudStore(Settings settings, HttpClient& client)
    : settings_(std::move(settings)), client_(&client) {}

std::string HttpCloudStore::AddressOf(const std::string& name) const {
    std::string address = settings_.folderUrl;
    while (!address.empty() && address.back() == '/') address.pop_back();
    address += '/';
    static const char* kHex = "0123456789ABCDEF";
    // Bytes are taken as unsigned so that the shift and mask below stay within the 16 hex digits.
    // "a b/c" becomes "a%20b%2Fc", so a slash in a name adds no folder level.
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            address += static_cast<char>(c);
        } else {
            address += '%';
            address += kHex[c >> 4];
            address += kHex[c & 15];
        }
    }
    return address;
}

namespace {

HttpRequest Base(const HttpCloudStore::Settings& s, std::string method, std::string url) {
    HttpRequest r;
    r.method = std::move(method);
    r.url = std::move(url);
    r.totalTimeout = s.timeout;
    // Connecting gets two seconds at most, or less when the whole request has less: a timeout of
    // 1.5 gives 1.5.
    r.connectTimeout = std::min(2.0, s.timeout);
    r.maxBodyBytes = s.maxBytes;
    r.user = s.user;
    r.password = s.password;
    // Saved games are read fresh, never from a cache between here and the server.
    r.headers.push_back("Cache-Control: no-cache");
    return r;
}

}  // namespace

void HttpCloudStore::Read(const std::string& name, ReadDone done) {
    HttpClient& client = client_ ? *client_ : HttpClient::Shared();
    client.Send(Base(settings_, "GET", AddressOf(name)), [done = std::move(done)](const HttpResponse& r) {
        CloudRead read;
        // Tested first because a 404 is a usable answer here: there is no save yet.
        if (r.ok && r.status == 404) {
            read.status = CloudRead::Status::Missing;
        } else if (r.Succeeded() && r.status == 200) {
            read.status = CloudRead::Status::Found;
            read.data = r.body;
            read.etag = r.Header("ETag");
        } else {
            // Another status that names no problem, such as 204, is reported by its number.
            read.problem = r.Problem().empty() ? "status " + std::to_string(r.status) : r.Problem();
        }
        done(read);
    });
}

void HttpCloudStore::Write(const std::string& name, const std::string& data, const std::string& etag, WriteDone done) {
    HttpRequest request = Base(settings_, "PUT", AddressOf(name));
    request.body = data;
    request.contentType = "application/json";
    request.headers.push_back(etag.empty() ? std::string("If-None-Match: *") : "If-Match: " + etag);
    HttpClient& client = client_ ? *client_ : HttpClient::Shared();
    client.Send(std::move(request), [done = std::move(done)](const HttpResponse& r) {
        CloudWrite write;
        // The server refused the condition sent with the request, so the caller gets a conflict
        // instead of a general failure.
        if (r.ok && r.status == 412) {
            write.status = CloudWrite::Status::Conflict;
        } else if (r.Succeeded()) {
            write.status = CloudWrite::Status::Written;
            write.etag = r.Header("ETag");
        } else {
            write.problem = r.Problem();
        }
        done(write);
    });
}

}  // namespace tl
