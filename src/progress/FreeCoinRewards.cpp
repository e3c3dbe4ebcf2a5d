/*
 * Pays the one-time rewards and finishes payments that were cut short, with the stored preferences
 * as the only record of how far each one got. Pay leaves a mark that carries the old balance, and
 * FinishInterrupted compares that number with the present balance to decide whether the coins are
 * still owed.
 */
#include "progress/FreeCoinRewards.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "core/PreferenceKeys.h"
#include "platform/scene/Log.h"
#include "platform/storage/PlayerPrefs.h"

using tl::PlayerPrefs;

namespace {

const std::string kPaying = "Paying#";

int Balance() { return PlayerPrefs::GetInt(PreferenceKeys::Coins, 0); }

// The balance after adding `coins`, held at the top of the range rather than wrapping round.
int Plus(int balance, int coins) {
    // The sum is made in long long, because an int sum could overflow before the clamp saw it.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(balance) + coins, INT_MIN, INT_MAX));
}

}  // namespace

const std::vector<std::string>& FreeCoinRewards::Keys() {
    static const std::vector<std::string> keys{PreferenceKeys::FbLike, PreferenceKeys::Subscribe, PreferenceKeys::Follow};
    return keys;
}

bool FreeCoinRewards::Taken(const std::string& key) { return PlayerPrefs::HasKey(key); }

bool FreeCoinRewards::Pay(const std::string& key, int coins) {
    if (Taken(key)) return false;
    // Read before the mark is written, since the mark has to carry the balance without the coins.
    const int before = Balance();
    PlayerPrefs::SetString(key, kPaying + std::to_string(before));
    if (paymentStepDone) paymentStepDone(1);
    PlayerPrefs::SetInt(PreferenceKeys::Coins, Plus(before, coins));
    if (paymentStepDone) paymentStepDone(2);
    PlayerPrefs::SetString(key, kDone);
    tl::Log::Line("Free coins: ", coins, " coins for \"", key, "\"");
    return true;
}

void FreeCoinRewards::FinishInterrupted(int coins) {
    for (const std::string& key : Keys()) {
        // A key stored as another kind still counts as taken, but it cannot hold a payment mark.
        if (PlayerPrefs::KindOf(key) != PlayerPrefs::Kind::String) continue;
        const std::string value = PlayerPrefs::GetString(key);
        if (value.rfind(kPaying, 0) != 0) continue;
        int before = 0;
        const char* first = value.data() + kPaying.size();
        const char* last = value.data() + value.size();
        const auto [end, error] = std::from_chars(first, last, before);
        if (error != std::errc() || end != last) {
            // Nothing says whether the coins went in; the mark stays, so they are not paid twice.
            tl::Log::Warning("Free coins: \"" + key + "\" holds \"" + value + "\"; marked done");
        } else if (Balance() == before) {
            PlayerPrefs::SetInt(PreferenceKeys::Coins, Plus(before, coins));
            tl::Log::Line("Free coins: the ", coins, " coins for \"", key, "\" that a stop cut short are paid");
        }
        PlayerPrefs::SetString(key, kDone);
    }
}
