#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tl {

// A profile picture as the game draws it: the person's initials on a colour of their own.
struct ProfilePicture {
    std::string initials;
    float r = 0.5f, g = 0.5f, b = 0.5f;
    bool empty() const { return initials.empty(); }
};

// The social network as the game talks to it: sign-in, requests on its graph by path (answers
// are JSON texts), game requests to friends, and link sharing. Answers come through the
// callbacks; `error` is empty on success.
class SocialProvider {
public:
    using Answer = std::function<void(const std::string& body, const std::string& error)>;
    // `cancelled` when the player backed out of the network's own dialog.
    using Done = std::function<void(bool cancelled, const std::string& error)>;

    virtual ~SocialProvider() = default;

    // Whether the network can be reached now.
    virtual bool Reachable() const = 0;
    virtual bool SignedIn() const = 0;
    virtual void SignIn(const std::vector<std::string>& permissions, std::function<void(bool signedIn)> answer) = 0;
    virtual void SignOut() = 0;
    // "me?fields=name", "/me/picture?...", "/me/friends/", "/me/apprequests/", and DELETE of a
    // request by its id.
    virtual void Api(const std::string& path, const std::string& method, Answer answer) = 0;
    // The picture behind an address from a picture answer.
    virtual void LoadPicture(const std::string& url, std::function<void(const ProfilePicture&, const std::string& error)> answer) = 0;
    // A game request with `message` and `data` ("ask", "give" or empty) to `to` (empty: the
    // player picks in the network's dialog).
    virtual void AppRequest(const std::string& message, const std::vector<std::string>& to, const std::string& data,
                            Done done) = 0;
    virtual void ShareLink(const std::string& url, Done done) = 0;

    // A picture by its graph path: the answer's "data"."url" (empty when missing), then the
    // picture behind it.
    void FetchPicture(const std::string& path, std::function<void(const ProfilePicture&, const std::string& error)> answer);

    // The run's provider (the desktop one unless a test put another in).
    static SocialProvider& Current();
    static void SetCurrent(std::unique_ptr<SocialProvider> provider);
};

}  // namespace tl
