/*
 * Holds the one current social provider and builds picture fetching from two of its virtual calls:
 * Api for the address, then LoadPicture for the picture. The desktop provider is created on the
 * first Current call that finds the slot empty.
 */
#include "platform/sdk/SocialProvider.h"

#include <nlohmann/json.hpp>

#include "platform/sdk/DesktopSocialProvider.h"
#include "platform/storage/AppData.h"

namespace tl {
namespace {

std::unique_ptr<SocialProvider>& Slot() {
    static std::unique_ptr<SocialProvider> provider;
    return provider;
}

}  // namespace

SocialProvider& SocialProvider::Current() {
    if (!Slot()) Slot() = std::make_unique<DesktopSocialProvider>(AppData::Folder());
    return *Slot();
}

void SocialProvider::FetchPicture(const std::string& path,
                                  std::function<void(const ProfilePicture&, const std::string&)> answer) {
    Api(path, "GET", [this, answer](const std::string& body, const std::string& error) {
        if (!error.empty()) return answer({}, error);
        // With exceptions off, a malformed body yields a discarded value that is not an object, so
        // LoadPicture still runs, with an empty url.
        const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
        std::string url;
        if (j.is_object() && j.contains("data") && j["data"].is_object()) {
            const nlohmann::json& data = j["data"];
            if (data.contains("url") && data["url"].is_string()) url = data["url"].get<std::string>();
        }
        LoadPicture(url, answer);
    });
}

// Destroys the previous provider, so references from Current must not be kept across this call.
// Passing null makes the next Current create a desktop provider.
void SocialProvider::SetCurrent(std::unique_ptr<SocialProvider> provider) { Slot() = std::move(provider); }

}  // namespace tl
