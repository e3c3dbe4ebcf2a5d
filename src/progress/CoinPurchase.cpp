/*
 * Turns a purchase into a one-line note of four fields joined by "#", and reads such a note back.
 * Encode and Decode must agree on the two item words and on the field order, or notes already
 * stored can no longer be read.
 */
#include "progress/CoinPurchase.h"

#include <charconv>
#include <vector>

namespace {

// Accepts the text only if the whole of it is one int: "12a" stops before the end, and a number
// too large for int sets the error code.
std::optional<int> Number(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::string CoinPurchase::Encode() const {
    return std::string(item == Item::Train ? "train" : "gate") + "#" + std::to_string(id) + "#" +
           std::to_string(price) + "#" + std::to_string(balanceBefore);
}

std::optional<CoinPurchase> CoinPurchase::Decode(const std::string& text) {
    // Empty pieces are kept, so "train##5#6" still has four parts and fails later in Number, while
    // a trailing "#" makes a fifth part and fails the count.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t hash = text.find('#', start);
        parts.push_back(text.substr(start, hash == std::string::npos ? std::string::npos : hash - start));
        if (hash == std::string::npos) break;
        start = hash + 1;
    }
    if (parts.size() != 4) return std::nullopt;
    CoinPurchase p;
    if (parts[0] == "train") p.item = Item::Train;
    else if (parts[0] == "gate") p.item = Item::LevelGate;
    else return std::nullopt;
    const auto id = Number(parts[1]), price = Number(parts[2]), before = Number(parts[3]);
    // The id and price must not be negative, but a negative earlier balance is accepted.
    if (!id || !price || !before || *id < 0 || *price < 0) return std::nullopt;
    p.id = *id;
    p.price = *price;
    p.balanceBefore = *before;
    return p;
}

std::string CoinPurchase::Describe() const {
    return item == Item::Train ? "train " + std::to_string(id) : "the gate to level " + std::to_string(id);
}
