/*
 * Checks an address against a strict https form, then either notes it in a list or hands it to
 * SDL. Open asks Refusal first and goes on only when the reason comes back empty. The recording
 * switch and the list of accepted addresses sit in one function-local state shared by the static
 * methods; the list also grows when SDL accepts an address.
 */
#include "platform/UrlOpener.h"

#include <SDL.h>

#include <cctype>

#include "platform/scene/Log.h"

namespace tl {

namespace {

// Longer addresses than browsers reliably take are not ours.
constexpr std::size_t kMaxLength = 2048;
constexpr std::string_view kScheme = "https://";

struct State {
    bool recording = true;
    std::vector<std::string> opened;
};

State& S() {
    static State s;
    return s;
}

// The address as it may be written to the log: control characters and bytes outside ASCII
// shown as '?', and cut short, so a hostile address cannot forge log lines.
std::string Printable(const std::string& url) {
    std::string out;
    for (const char c : url.substr(0, 200)) {
        const auto u = static_cast<unsigned char>(c);
        out.push_back(u >= 0x20 && u < 0x7f ? c : '?');
    }
    if (url.size() > 200) out += "...";
    return out;
}

bool HostCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

}  // namespace

std::string UrlOpener::Refusal(const std::string& url) {
    if (url.empty()) return "empty address";
    if (url.size() > kMaxLength) return "address too long";
    // After this loop the address holds only 0x21 to 0x7e, so Open can log accepted addresses
    // without Printable.
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f) return "blank, control or non-ASCII character";
    }
    // The comparison is case-sensitive, so a scheme in capitals is refused too.
    if (url.compare(0, kScheme.size(), kScheme) != 0) return "not an https address";
    const std::size_t hostStart = kScheme.size();
    // The authority ends at the first '/', '?' or '#': from "host:8080/x" after the scheme it is
    // "host:8080", split below into "host" and "8080".
    const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
    const std::string authority = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    // A user name before '@' lets "https://ourgame.example@elsewhere.example" read as ours.
    if (authority.find('@') != std::string::npos) return "user name in the address";
    const std::size_t colon = authority.find(':');
    const std::string host = authority.substr(0, colon);
    if (host.empty()) return "no host";
    for (const char c : host) {
        if (!HostCharacter(c)) return "bad character in the host";
    }
    if (host.front() == '.' || host.back() == '.' || host.front() == '-' || host.find("..") != std::string::npos)
        return "malformed host";
    if (colon != std::string::npos) {
        const std::string port = authority.substr(colon + 1);
        // At most five digits keeps std::stoi within int; 99999 still converts and then fails the
        // 65535 limit, and 0 is refused as well.
        if (port.empty() || port.size() > 5) return "bad port";
        for (const char c : port) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return "bad port";
        }
        if (std::stoi(port) == 0 || std::stoi(port) > 65535) return "bad port";
    }
    return {};
}

bool UrlOpener::Open(const std::string& url) {
    if (const std::string why = Refusal(url); !why.empty()) {
        Log::Warning("UrlOpener: refused \"" + Printable(url) + "\" (" + why + ")");
        return false;
    }
    State& s = S();
    if (s.recording) {
        s.opened.push_back(url);
        Log::Info("UrlOpener: " + url + " (recorded, not opened)");
        return true;
    }
    // Only an address SDL took is added to the list, so a failed open leaves no entry.
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("UrlOpener: the system could not open " + url + ": " + SDL_GetError());
        return false;
    }
    s.opened.push_back(url);
    Log::Info("UrlOpener: opened " + url);
    return true;
}

void UrlOpener::SetRecording(bool recording) { S().recording = recording; }

bool UrlOpener::Recording() { return S().recording; }

const std::vector<std::string>& UrlOpener::Opened() { return S().opened; }

void UrlOpener::ClearRecord() { S().opened.clear(); }

}  // namespace tl
