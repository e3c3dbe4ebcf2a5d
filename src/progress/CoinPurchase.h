#pragma once

#include <optional>
#include <string>

// A purchase with coins, as noted in the store while it is under way: what is bought, which
// one, its price and the balance it was paid from. The note is written before the coins are
// taken and cleared after the item was handed over, so a start after a crash in between can
// tell how far the purchase got and finish it (GameManager does).
struct CoinPurchase {
    enum class Item { Train, LevelGate };

    Item item = Item::Train;
    int id = 0;  // the train index, or the level a gate opens
    int price = 0;
    int balanceBefore = 0;

    // "train#3#1500#2500", "gate#6#10000#12000".
    std::string Encode() const;
    // Nothing for a text that is not such a note.
    static std::optional<CoinPurchase> Decode(const std::string& text);
    // "train 3", "the gate to level 6", for log lines.
    std::string Describe() const;

    bool operator==(const CoinPurchase&) const = default;
};
