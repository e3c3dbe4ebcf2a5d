/*
 * Turns the network's JSON answers into plain records without throwing on malformed text. Both
 * parsers take the entries of the top-level "data" array from DataList and read them through
 * helpers that give empty values for whatever does not fit.
 */
#include "services/social/SocialRecords.h"

#include <nlohmann/json.hpp>

namespace {

std::string TextOf(const nlohmann::json& j, const char* key) {
    if (!j.is_object()) return "";
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : "";
}

User UserOf(const nlohmann::json& j) { return {TextOf(j, "name"), TextOf(j, "id")}; }

const nlohmann::json& Field(const nlohmann::json& j, const char* key) {
    // A lasting null value, so a reference can be returned for a missing field; TextOf then reads
    // it as empty text.
    static const nlohmann::json none;
    if (!j.is_object()) return none;
    const auto it = j.find(key);
    return it == j.end() ? none : *it;
}

nlohmann::json DataList(const std::string& text) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    const nlohmann::json& data = Field(j, "data");
    // Returned as a copy, since `data` points into `j`, which ends with this function.
    return data.is_array() ? data : nlohmann::json::array();
}

}  // namespace

AppRequests ParseAppRequests(const std::string& text) {
    AppRequests requests;
    for (const auto& e : DataList(text)) {
        if (!e.is_object()) continue;
        AppRequest r;
        const nlohmann::json& app = Field(e, "application");
        r.application = {TextOf(app, "id"), TextOf(app, "name"), TextOf(app, "category"), TextOf(app, "link")};
        r.created_time = TextOf(e, "created_time");
        r.data = TextOf(e, "data");
        r.from = UserOf(Field(e, "from"));
        r.to = UserOf(Field(e, "to"));
        r.id = TextOf(e, "id");
        r.message = TextOf(e, "message");
        requests.data.push_back(std::move(r));
    }
    return requests;
}

FacebookFriends ParseFacebookFriends(const std::string& text) {
    FacebookFriends friends;
    for (const auto& e : DataList(text))
        if (e.is_object()) friends.data.push_back(UserOf(e));
    return friends;
}
