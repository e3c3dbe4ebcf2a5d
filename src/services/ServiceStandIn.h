#pragma once

#include <string_view>

// A service that a later part of the game provides (ad networks, the games service, cloud
// save, reminders, the social network, analytics). Until it is wired in, every request leaves
// one log line and is answered as an unavailable service answers: nothing shown, nothing
// earned, never a success.
class ServiceStandIn {
public:
    ServiceStandIn() = delete;

    // Logs "<service> not available: <request>" and answers false.
    static bool Unavailable(std::string_view service, std::string_view request);
};
