#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdk/SocialProvider.h"

namespace tl {

// The desktop stand-in. The profile is the computer's own user (the account's full name, else
// its login name, else "Player") with a picture drawn from it; friends and their game requests
// come from "friends.json" in the data folder:
//   {"friends": [{"id": "...", "name": "..."}],
//    "apprequests": [{"id": "...", "data": "ask", "from": {"id": "...", "name": "..."}, "message": "..."}]}
// A damaged file is logged and read as no friends, and is never written over. Answers come at
// once. Sign-in is remembered in the file "social-signed-in" beside it, as a phone's SDK
// remembers it between runs.
class DesktopSocialProvider : public SocialProvider {
public:
    static constexpr const char* kFriendsFile = "friends.json";
    static constexpr const char* kSignedInFile = "social-signed-in";

    // `userName` empty: the computer's user.
    explicit DesktopSocialProvider(std::filesystem::path folder, std::string userName = "");

    bool Reachable() const override { return reachable; }
    bool SignedIn() const override;
    void SignIn(const std::vector<std::string>& permissions, std::function<void(bool signedIn)> answer) override;
    void SignOut() override;
    void Api(const std::string& path, const std::string& method, Answer answer) override;
    void LoadPicture(const std::string& url, std::function<void(const ProfilePicture&, const std::string& error)> answer) override;
    void AppRequest(const std::string& message, const std::vector<std::string>& to, const std::string& data,
                    Done done) override;
    void ShareLink(const std::string& url, Done done) override;

    // The computer's user's name: the account's full name, else the login name, else "Player".
    static std::string SystemUserName();
    // Initials and a colour from a hash of the name, the same every run.
    static ProfilePicture PictureFor(const std::string& name);

    // Switches for tests and trying things by hand.
    bool reachable = true;
    bool refuseSignIn = false;
    bool cancelDialogs = false;
    // Game requests sent, as "data:id1,id2" ("data:" alone when the player was to choose).
    std::vector<std::string> sent;
    std::vector<std::string> shared;

private:
    std::filesystem::path folder_;
    std::string userName_;
};

}  // namespace tl
