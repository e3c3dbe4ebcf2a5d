#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Signal.h"
#include "platform/scene/Singleton.h"

// What a rewarded video watched to the end pays, by what it was shown for
// (PluginManager::RewardPlacement) and, for a video without a reward of its own, by the screen
// it was watched on: the level's continue, the doubled level reward, 500 coins, or a step
// towards a train. Lives on the services object for the whole run and keeps no reward state
// of its own: the placement and the active scene are read when the payment runs, on the game
// thread, so a video that finishes in the frame its scene is left pays once, for the scene
// the player is in by then.
//
// Everything one reward stores is written in one preference transaction: a run killed
// during a payment keeps all of it or none.
class BridgeManager_Velmora : public tl::Component, public tl::LazySingleton<BridgeManager_Velmora> {
public:
    // The coins a video without a reward of its own pays.
    static constexpr int kVideoCoins = 500;

    // The new balance after each AddCoins.
    static inline tl::Signal<int> CoinsAddedEvent;
    // The new balance after a video's own 500 coins, for the coin labels of the screen.
    static inline tl::Signal<int> VideoCoinsCredited;

    // The payer on the services object, with the facade made first if need be. The run makes
    // it with its other lasting objects.
    static BridgeManager_Velmora* EnsureCreated();

    // Credits coins; the toast "<n> Coins added successfully" when asked for and n is above 0.
    void AddCoins(int addCoins, bool showToast);
    // A rewarded video was watched to the end (run from the main-thread queue).
    void MainThreadOnRewardedFinished();
    // A rewarded video was closed before its end: no reward; the next one is asked for.
    void OnRewardVideoMiddleClosed();
    // A rewarded-video button was pressed with no video ready (the facade has said so).
    void OnNoRewardedVideoAdsFound();
    // Reports of the social and games services; nothing is paid for them.
    void OnFacebookShare(bool signIn);
    void OnSignInEvent(bool isSignIn);

    void Awake() override;
    void OnDestroy() override;

private:
    void Pay();
    void PayForScene();
    // 500 coins straight into the balance, and the toast that says so.
    void CreditVideoCoins();
    // Toasts wait for the payment's transaction: none tells of coins that were not stored.
    void Toast(std::string text);

    bool paying_ = false;
    std::vector<std::string> toasts_;
};
