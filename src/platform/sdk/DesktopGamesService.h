#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/sdk/GamesService.h"

struct sqlite3;

namespace tl {

// The games service of a desktop: the local player is signed in from the first run on (until
// they sign out, which the next run remembers), and the
// achievements and best scores are kept in tables of their own in the preference database,
// beside the player's progress. Every change is one transaction, so a run killed half-way
// never leaves an achievement half unlocked; a row that cannot be read is logged and skipped,
// the rest is kept.
class DesktopGamesService : public GamesService {
public:
    // Kept in the preference database: offline play earns achievements too.
    bool NeedsNetwork() const override { return false; }
    // Scores kept per board; the oldest go first.
    static constexpr std::size_t kHistoryLimit = 100;

    // Seconds since 1970 for unlock and score times; tests set a fixed clock.
    static inline std::function<std::int64_t()> Clock;

    DesktopGamesService();
    ~DesktopGamesService() override;

    void Configure() override;
    void Authenticate(Authenticated done) override;
    void SignOut() override;
    bool SignedIn() const override;
    std::string PlayerName() const override;

    bool ReportProgress(const std::string& achievementId, double progress) override;
    bool IncrementAchievement(const std::string& achievementId, int steps) override;
    bool ReportScore(const std::string& boardId, std::int64_t score) override;

    void ShowScreen(Screen screen) override;

    std::vector<Achievement> Achievements() const override;
    std::vector<Board> Boards() const override;
    void Define(std::vector<Definition> definitions) override;

private:
    // Opens the tables in the preference database the store uses now, and reads them, when
    // that is another file than the one read last.
    void Follow() const;
    void Load() const;
    void Close() const;
    // Runs `sql` statements with bound values in one transaction; false (logged) when the
    // database refused, and the change is then kept for this run only.
    bool Write(const std::string& what, const std::function<bool(sqlite3*)>& body) const;
    bool StoreAchievement(const Achievement& a) const;
    const Definition* Find(const std::string& id) const;
    std::int64_t Now() const;

    std::vector<Definition> definitions_;
    mutable sqlite3* db_ = nullptr;
    mutable std::filesystem::path open_;
    mutable unsigned long long openInode_ = 0;
    mutable bool opened_ = false;
    mutable bool signedIn_ = false;
    mutable std::map<std::string, Achievement> achievements_;
    mutable std::map<std::string, Board> boards_;
    bool configured_ = false;
};

}  // namespace tl
