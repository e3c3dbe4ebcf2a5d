#pragma once

#include <functional>
#include <string>
#include <vector>

// The one-time coin rewards of the free-coins page: each is paid once, ever, and is marked by
// its own stored key ("FBlike", "subscribe", "follow"), whose presence alone says it was taken.
//
// A reward is paid in three writes, each durable before the next: the key, holding the balance
// it was paid from ("Paying#<balance>"); the new balance; then "Done". The key is there before
// the coins, so a second press (in the same frame, or after a restart) finds it and pays
// nothing; and a kill between the writes is finished at the next start (GameManager calls
// FinishInterrupted), so the coins are never lost either.
class FreeCoinRewards {
public:
    FreeCoinRewards() = delete;

    static constexpr int kCoins = 500;
    static inline const std::string kDone = "Done";

    // The keys of the rewards, in the page's order.
    static const std::vector<std::string>& Keys();
    // Whether the reward under `key` was taken (or is being paid).
    static bool Taken(const std::string& key);
    // Pays `coins` for `key` unless it was taken; true when this call paid.
    static bool Pay(const std::string& key, int coins = kCoins);
    // Completes every payment that a kill cut short: the coins when they were not yet added,
    // then "Done".
    static void FinishInterrupted(int coins = kCoins);

    // Called with 1 and 2 after the first two writes of a payment (crash tests stop there).
    static inline std::function<void(int)> paymentStepDone;
};
