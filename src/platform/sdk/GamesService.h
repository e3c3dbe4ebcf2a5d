#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Signal.h"

namespace tl {

// The games service: a signed-in player, achievements and leaderboards. The game talks to it
// only through this interface; on a desktop it is the local service below, and tests put in
// services that refuse or fail.
//
// Answers come through the callbacks given; a service may call them at once.
class GamesService {
public:
    // What the game tells the service about one achievement: its id (and any other ids that
    // name the same achievement in the game's configuration) and, for an incremental one, the
    // steps it takes to unlock.
    struct Definition {
        std::string id;
        std::vector<std::string> otherIds;
        int totalSteps = 0;  // 0: not incremental
    };

    struct Achievement {
        std::string id;
        bool unlocked = false;
        double progress = 0.0;        // percent, 100 unlocks
        int steps = 0;                // incremental achievements only
        std::int64_t unlockTime = 0;  // seconds since 1970, 0 while locked
    };

    struct Score {
        std::int64_t value = 0;
        std::int64_t time = 0;  // seconds since 1970
    };

    struct Board {
        std::string id;
        std::int64_t best = 0;
        std::vector<Score> history;  // every score reported, oldest first
    };

    // The service's own screens, which the game draws when asked.
    enum class Screen { Achievements, Leaderboards };

    using Authenticated = std::function<void(bool success, const std::string& message)>;

    virtual ~GamesService() = default;

    // Chooses the default client configuration, turns the service's debug log on and makes
    // it the platform's active social service.
    virtual void Configure() = 0;
    virtual void Authenticate(Authenticated done) = 0;
    virtual void SignOut() = 0;
    virtual bool SignedIn() const = 0;
    // Whether the service lives on the far side of the network: one that does is asked only
    // with a connection; one kept on this machine is always there.
    virtual bool NeedsNetwork() const { return true; }
    virtual std::string PlayerName() const = 0;

    // Each answers whether the service took the report; the game ignores the answer.
    virtual bool ReportProgress(const std::string& achievementId, double progress) = 0;
    virtual bool IncrementAchievement(const std::string& achievementId, int steps) = 0;
    virtual bool ReportScore(const std::string& boardId, std::int64_t score) = 0;

    virtual void ShowScreen(Screen screen) = 0;

    // What the service holds, for its screens.
    virtual std::vector<Achievement> Achievements() const = 0;
    virtual std::vector<Board> Boards() const = 0;

    // The achievements the game has, in the order its screen lists them.
    virtual void Define(std::vector<Definition> definitions) = 0;

    // Raised when the service is asked to show one of its screens.
    static inline Signal<Screen> ScreenRequested;

    // The service in use: the desktop service unless another was installed.
    static GamesService& Current();
    // Installs `service` (tests); nullptr goes back to the desktop service.
    static void Install(std::unique_ptr<GamesService> service);
};

}  // namespace tl
