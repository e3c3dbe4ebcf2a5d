#pragma once

// A world whose rewarded videos really play: the services online, and a base document with one
// desktop network that fills rewarded videos half a second after it is asked and plays each
// for `kVideoSeconds`.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/net/MainThreadQueue.h"
#include "platform/sdk/DesktopAdNetwork.h"
#include "platform/sdk/DesktopAdScreen.h"
#include "services/BridgeManager_Velmora.h"
#include "services/PluginManager.h"
#include "services/ServerDataHandler.h"
#include "services/ServerDocument.h"
#include "services/StartupChain.h"

namespace rewards_test {

constexpr double kVideoSeconds = 2.0;

// The services object with the payer, the world's network set to fill, and the first video
// asked for (it is ready half a second of frames later).
inline void UseFillingNetwork() {
    tl::DesktopAdNetwork::ResetAll();
    tl::MainThreadQueue::Clear();
    BridgeManager_Velmora::EnsureCreated();
    tl::Engine::Get().Frame(1.0 / 60.0);  // first tick: the packaged documents are read
    ServerDataHandler* data = ServerDataHandler::Instance();
    ASSERT_NE(data, nullptr);
    const auto read = ReadServerDocument(std::string(R"({
        "RewardedAdsShowingType": 0,
        "RewardVideoAds": [3],
        "DesktopAdNetworks": { "VUNGLE": { "result": "fill", "loadDelay": 0.5, "videoLength": 2 } }
    })"), ServerDataHandler::BuiltInBaseData());
    ASSERT_TRUE(read.error.empty()) << read.error;
    data->BaseData = std::make_unique<BaseData>(read.document);
    StartupChain::Instance()->isInternetAvailable = true;
    PluginManager::Instance()->RequestRewardedVideoAd();
}

// Rewarded videos the networks were asked to show since the last reset.
inline long VideosShown() {
    const auto& asked = tl::DesktopAdNetwork::Requests();
    return std::count_if(asked.begin(), asked.end(),
                         [](const std::string& r) { return r.ends_with(" show Rewarded"); });
}

// Puts the networks and the ad screen back as they were.
inline void ResetAdNetworks() {
    tl::DesktopAdNetwork::ResetAll();
    tl::DesktopAdScreen::Reset();
    tl::MainThreadQueue::Clear();
}

}  // namespace rewards_test
