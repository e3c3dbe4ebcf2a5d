#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// The social network's answers, read field by field: a missing or mistyped field reads empty.
struct User {
    std::string name;
    std::string id;
};

struct FacebookApplication {
    std::string id, name, category, link;
};

struct AppRequest {
    FacebookApplication application;
    std::string created_time;
    std::string data;  // "ask", "give" or empty
    User from;
    User to;
    std::string id;
    std::string message;
};

struct AppRequests {
    std::vector<AppRequest> data;
};

struct FacebookFriends {
    std::vector<User> data;
};

struct AppRequestUser {
    std::string id;
    std::vector<FacebookFriends> apprequests;
};

struct AppRequestsByFriend {
    std::vector<AppRequestUser> friends;
};

// One friend's requests, by kind.
struct AppRequestsAskGet {
    std::vector<AppRequest> asks, gives, empty;
};

// Parsers of the answers' texts; text that is not JSON reads as an empty record.
AppRequests ParseAppRequests(const std::string& text);
FacebookFriends ParseFacebookFriends(const std::string& text);
