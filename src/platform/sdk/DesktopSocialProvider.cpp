/*
 * Answers a social SDK's calls from two files in one folder: the marker file's existence is the
 * signed-in state, and the friends file is read afresh by each request that needs it. Api answers
 * with JSON text whose picture addresses carry a private prefix; LoadPicture takes such an address
 * back, finds the name behind the id and has PictureFor derive initials and a colour. Callbacks
 * run before the method that took them returns.
 */
#include "platform/sdk/DesktopSocialProvider.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/scene/Log.h"
#include "platform/storage/AppData.h"
#include "platform/storage/Files.h"

namespace tl {
namespace {

constexpr const char* kPicturePrefix = "avatar:";

// The friends file, or an empty document when it is missing or damaged (`valid` says which,
// so a damaged file is never written over).
nlohmann::json ReadFriends(const std::filesystem::path& path, bool* valid) {
    *valid = false;
    const std::optional<std::string> text = Files::ReadAll(path);
    // Holds both lists even when there is nothing to read, so callers can index them without
    // checking.
    nlohmann::json empty = {{"friends", nlohmann::json::array()}, {"apprequests", nlohmann::json::array()}};
    if (!text) {
        *valid = true;
        return empty;
    }
    // The last argument turns exceptions off: broken JSON comes back as a discarded value, which
    // the check below catches.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    auto listOf = [&](const char* key) {
        const auto it = j.find(key);
        return it == j.end() || it->is_array();
    };
    // The order matters: listOf searches j only once it is known to be an object. A missing list
    // passes; one of another type counts as damage.
    if (j.is_discarded() || !j.is_object() || !listOf("friends") || !listOf("apprequests")) {
        Log::Warning("Social: " + path.filename().string() + " is damaged; no friends are shown");
        return empty;
    }
    // Entries that are not objects with a text id are left out rather than trusted.
    for (const char* key : {"friends", "apprequests"}) {
        // Rebuilding both lists also adds a missing one as an empty array.
        nlohmann::json kept = nlohmann::json::array();
        for (const auto& e : j.value(key, nlohmann::json::array()))
            if (e.is_object() && e.contains("id") && e["id"].is_string()) kept.push_back(e);
        j[key] = kept;
    }
    *valid = true;
    return j;
}

}  // namespace


DesktopSocialProvider::DesktopSocialProvider(std::filesystem::path folder, std::string userName)
    : folder_(std::move(folder)), userName_(userName.empty() ? SystemUserName() : std::move(userName)) {}

std::string DesktopSocialProvider::SystemUserName() {
    // getpwuid gives null when the account has no entry, which leads to the fixed name at the end.
    if (const passwd* user = ::getpwuid(::getuid())) {
        // The full name is the first comma-separated field of the account's description.
        std::string full = user->pw_gecos ? user->pw_gecos : "";
        full = full.substr(0, full.find(','));
        if (!full.empty()) return full;
        if (user->pw_name && *user->pw_name) return user->pw_name;
    }
    return "Player";
}

ProfilePicture DesktopSocialProvider::PictureFor(const std::string& name) {
    ProfilePicture picture;
    // Set at the start and after each separator, so "ann_lee smith" gives "AL" and the third word
    // is ignored. Any other character clears it, so a word opening with "(" gives no initial.
    bool wordStart = true;
    for (unsigned char c : name) {
        if (std::isspace(c) || c == '.' || c == '_' || c == '-') {
            wordStart = true;
            continue;
        }
        if (wordStart && picture.initials.size() < 2 && std::isalnum(c)) picture.initials += static_cast<char>(std::toupper(c));
        wordStart = false;
    }
    if (picture.initials.empty()) picture.initials = "?";
    // FNV-1a: a stable hash, so a friend keeps a colour from run to run.
    std::uint32_t hash = 2166136261u;
    // The multiplication is meant to wrap at 32 bits, which unsigned arithmetic guarantees.
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    // A hue from the hash at a fixed, readable saturation and brightness.
    const float h = static_cast<float>(hash % 360u) / 60.0f;
    const float x = 1.0f - std::abs(std::fmod(h, 2.0f) - 1.0f);
    float rgb[3] = {0, 0, 0};
    const int sector = static_cast<int>(h) % 6;
    const int order[6][3] = {{0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {2, 1, 0}, {1, 2, 0}, {0, 2, 1}};
    rgb[order[sector][0]] = 1.0f;
    rgb[order[sector][1]] = x;
    // Each channel is moved from 0..1 into this band: 0 becomes 0.30, 0.5 becomes 0.54 and 1
    // becomes 0.78.
    const float low = 0.30f, high = 0.78f;
    picture.r = low + (high - low) * rgb[0];
    picture.g = low + (high - low) * rgb[1];
    picture.b = low + (high - low) * rgb[2];
    return picture;
}

bool DesktopSocialProvider::SignedIn() const {
    // With an error code the check does not throw; a folder that cannot be examined reads as
    // signed out.
    std::error_code ec;
    return std::filesystem::exists(folder_ / kSignedInFile, ec);
}

void DesktopSocialProvider::SignIn(const std::vector<std::string>& /*permissions*/, std::function<void(bool)> answer) {
    if (!refuseSignIn) {
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        Files::WriteAtomically(folder_ / kSignedInFile, "1\n");
    }
    // Looks for the marker again instead of assuming success, so a write that left no file is
    // answered with false. With refuseSignIn set, a marker from before still answers true.
    if (answer) answer(SignedIn());
}

void DesktopSocialProvider::SignOut() {
    std::error_code ec;
    std::filesystem::remove(folder_ / kSignedInFile, ec);
}

void DesktopSocialProvider::Api(const std::string& path, const std::string& method, Answer answer) {
    // Without a callback nothing happens at all, not even a DELETE.
    if (!answer) return;
    if (!SignedIn()) return answer("", "not signed in");
    bool valid = false;
    nlohmann::json friends = ReadFriends(folder_ / kFriendsFile, &valid);
    if (method == "DELETE") {
        // For a DELETE the whole path is the id of the request to remove.
        auto& requests = friends["apprequests"];
        const auto before = requests.size();
        for (auto it = requests.begin(); it != requests.end();)
            it = (*it)["id"] == path ? requests.erase(it) : it + 1;
        // A damaged file was read as empty lists, so it also ends here, before the write.
        if (requests.size() == before) return answer("", "no request " + path);
        if (valid) Files::WriteAtomically(folder_ / kFriendsFile, friends.dump(2) + "\n");
        return answer(R"({"success":true})", "");
    }
    if (path.rfind("me?fields=name", 0) == 0) return answer(nlohmann::json{{"name", userName_}, {"id", "me"}}.dump(), "");
    if (path == "/me/friends/") return answer(nlohmann::json{{"data", friends["friends"]}}.dump(), "");
    if (path == "/me/apprequests/") return answer(nlohmann::json{{"data", friends["apprequests"]}}.dump(), "");
    if (const std::size_t at = path.find("/picture?"); at != std::string::npos && path[0] == '/') {
        // For "/42/picture?type=large", at is 3 and the two characters after the first slash give
        // "42", answered as "avatar:42".
        const std::string id = path.substr(1, at - 1);
        return answer(nlohmann::json{{"data", {{"url", kPicturePrefix + id}}}}.dump(), "");
    }
    answer("", "unknown request " + path);
}

void DesktopSocialProvider::LoadPicture(const std::string& url, std::function<void(const ProfilePicture&, const std::string&)> answer) {
    if (!answer) return;
    if (url.rfind(kPicturePrefix, 0) != 0) return answer({}, "no picture at " + url);
    const std::string id = url.substr(std::string(kPicturePrefix).size());
    // The player is not looked up in the friends file, so this id is handled first.
    if (id == "me") return answer(PictureFor(userName_), "");
    bool valid = false;
    // Indexing a const document requires the key to exist. ReadFriends sees to that: both lists
    // are there and each entry has a text id.
    const nlohmann::json friends = ReadFriends(folder_ / kFriendsFile, &valid);
    for (const auto& f : friends["friends"])
        if (f["id"] == id) return answer(PictureFor(f.value("name", std::string())), "");
    answer({}, "no picture for " + id);
}

void DesktopSocialProvider::AppRequest(const std::string& message, const std::vector<std::string>& to,
                                       const std::string& data, Done done) {
    // A cancelled dialog reports true to the callback and leaves nothing in the list of sent
    // requests.
    if (cancelDialogs) {
        if (done) done(true, "");
        return;
    }
    std::string record = data + ":";
    for (std::size_t i = 0; i < to.size(); ++i) record += (i ? "," : "") + to[i];
    sent.push_back(record);
    Log::Info("Social: game request \"" + message + "\" " + record);
    if (done) done(false, "");
}

void DesktopSocialProvider::ShareLink(const std::string& url, Done done) {
    if (cancelDialogs) {
        if (done) done(true, "");
        return;
    }
    shared.push_back(url);
    Log::Info("Social: shared " + url);
    if (done) done(false, "");
}

}  // namespace tl
