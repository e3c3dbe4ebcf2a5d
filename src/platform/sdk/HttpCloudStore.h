#pragma once

#include <cstddef>
#include <string>

#include "platform/sdk/CloudStore.h"

namespace tl {

class HttpClient;

// The desktop cloud: saved games as files in a folder on a web server that plain WebDAV
// servers serve. A read is a GET of the folder's file by the saved game's name, keeping its
// ETag; a write is a PUT with If-Match on that ETag, or If-None-Match: * when there was no
// file, so the server refuses (412) a write over bytes this device has not seen. Requests go
// through HttpClient with its time-outs, body cap, TLS checks and address rules.
class HttpCloudStore : public CloudStore {
public:
    struct Settings {
        std::string folderUrl;  // https, or http on this machine
        std::string user;       // basic authentication, when set; never logged
        std::string password;
        double timeout = 4.0;
        std::size_t maxBytes = 64u * 1024u;
    };

    explicit HttpCloudStore(Settings settings);
    HttpCloudStore(Settings settings, HttpClient& client);

    void Read(const std::string& name, ReadDone done) override;
    void Write(const std::string& name, const std::string& data, const std::string& etag, WriteDone done) override;
    std::string Describe() const override { return settings_.folderUrl; }

    // The file's address: the folder, then the name with every byte outside letters, digits
    // and "-._~" percent-encoded.
    std::string AddressOf(const std::string& name) const;

private:
    Settings settings_;
    HttpClient* client_ = nullptr;  // null: the shared client, made on first use
};

}  // namespace tl
