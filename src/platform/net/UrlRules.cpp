/*
 * Judges addresses by scheme and host after libcurl has split them. Each rule parses its string
 * afresh into UrlParts and compares lower-case text. Refusals are returned as a reason, where an
 * empty string means allowed, and the redirect rule builds on the rule for a single address.
 */
#include "platform/net/UrlRules.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace tl {
namespace {

struct UrlParts {
    bool valid = false;
    std::string scheme;
    std::string host;
};

std::string Lower(std::string s) {
    // Goes through unsigned char because tolower is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Parsed by the same library that will make the request, so the host checked here is the
// host it connects to.
UrlParts Parse(const std::string& url) {
    UrlParts parts;
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    // With no flags set, curl wants an explicit scheme, so "example.com/x" comes back as not
    // valid.
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return parts;
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(handle.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(handle.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        parts.valid = true;
        parts.scheme = Lower(scheme);
        parts.host = Lower(host);
    }
    // The two strings are separate allocations that the handle's deleter does not cover; curl_free
    // accepts null when a part was not read.
    curl_free(scheme);
    curl_free(host);
    return parts;
}

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    // 127.0.0.0/8, written as four decimal parts.
    if (host.rfind("127.", 0) != 0) return false;
    // Digits and dots alone pass, so a name such as 127.example.com fails at its first letter.
    int dots = 0;
    for (char c : host) {
        if (c == '.') ++dots;
        else if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return dots == 3;
}

}  // namespace

bool UrlRules::IsHttps(const std::string& url) {
    const UrlParts p = Parse(url);
    return p.valid && p.scheme == "https" && !p.host.empty();
}

bool UrlRules::IsLoopbackHttp(const std::string& url) {
    const UrlParts p = Parse(url);
    return p.valid && p.scheme == "http" && IsLoopbackHost(p.host);
}

std::string UrlRules::RefusalFor(const std::string& url) {
    const UrlParts p = Parse(url);
    if (!p.valid) return "not an address";
    if (p.scheme == "https") return p.host.empty() ? "no host" : "";
    if (p.scheme == "http") return IsLoopbackHost(p.host) ? "" : "plain http outside this machine";
    return "scheme " + p.scheme + " is not allowed";
}

std::string UrlRules::RedirectRefusal(const std::string& from, const std::string& to) {
    if (std::string why = RefusalFor(to); !why.empty()) return why;
    // Once the target has passed RefusalFor, a target that is not https can only be http on a
    // loopback host.
    if (IsHttps(from) && !IsHttps(to)) return "a redirect from https to http";
    return "";
}

}  // namespace tl
