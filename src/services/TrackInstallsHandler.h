#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"

// Counts this install once on the maker's server. Until the count has gone through, every
// start tries again; afterwards the stored mark keeps the game from asking.
class TrackInstallsHandler : public tl::Component, public tl::LazySingleton<TrackInstallsHandler> {
public:
    std::string TrackServer;  // empty: no server, no request
    bool isInitialized = false;

    void Awake() override;
    void Initialize(const std::string& appId);
};
