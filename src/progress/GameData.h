#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The small record of service flags kept in the save-data file (and, as JSON, in the cloud
// save): whether a promotion code was redeemed, whether the player rated the app, and the
// cached cross-promotion list with its version. Fields in declaration order, which is also
// the order of the JSON members.
class GameData {
public:
    bool isPromoCodeApplied = false;
    bool isRated = false;
    std::vector<std::string> miniMoregames;
    int miniMoregamesVersion = 0;

    // {"isPromoCodeApplied":false,"isRated":false,"miniMoregames":[],"miniMoregamesVersion":0}
    // Members in field order, no spaces. Characters outside ASCII are written as \u escapes,
    // so the text survives the cloud save's ASCII encoding unchanged.
    std::string ToJson() const;
    // A record from JSON text: an object whose members are the fields by name. Missing
    // members keep their initial values and unknown ones are ignored; text that is not a
    // JSON object, or a member of the wrong type, gives nothing.
    static std::optional<GameData> FromJson(std::string_view text);

    bool operator==(const GameData&) const = default;
};
