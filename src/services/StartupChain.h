#pragma once

#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"
#include "services/ServerTime.h"

// The services' start-up, from the first scene to "BaseScene": the connectivity probe, the
// server time, the two configuration documents, the version check (with its dialog when the
// server names a newer version), the start-up ad path and the ad networks' start (logged
// stand-ins for now), the install count; then "BaseScene". It lives on the services object.
//
// Only the game's own first scene asks for the chain (Request). A run started in another
// scene still gets the packaged documents and the device time, with no request and no scene
// change, so every service can read its settings whatever the first scene.
class StartupChain : public tl::Component, public tl::LazySingleton<StartupChain> {
public:
    bool isInternetAvailable = false;
    DateTime currentDateTime;
    std::string timeSource;  // "server" or "device"
    // How far the chain has come: "waiting", "probe", "documents", "update dialog", "done".
    std::string stage = "waiting";

    // The first scene asks for the whole chain: at the services object's first tick, or at
    // once when that has passed.
    static void Request();

    void Awake() override;
    void Start() override;

    // The time now: the start-up time plus the run's unscaled seconds since then.
    DateTime CurrentDateTime() const;
    // Whether `offered` names a later release than `installed` ("1.10" is later than "1.9").
    // Texts that are not dotted numbers are never later.
    static bool IsNewerVersion(const std::string& offered, const std::string& installed);

    // The steps, in order.
    void OnConnectivity(bool connected);
    void HitServer();
    void OnServerDataLoaded();
    void CheckGameUpdatedVersion();
    void OnUpdateVersionCancel();
    void ContinueToGame();
    void OnVelmoraAdLoaded();
    void OnAdmobInitialized();
    void LoadNextScene();
    void OnDataLoaded();

    // The cross-promotion's part, set when it is installed: prepare the maker's own start-up ad
    // (calling back once the start-up may go on) and fetch the exit page's picture.
    static inline std::function<void(std::function<void()>)> PrepareOwnAd;
    static inline std::function<void()> FetchExitPicture;

    // The start-up's time, as of now.
    void SetTime(const DateTime& time, const char* source);

private:
    void BeginChain();
    double timeTakenAt_ = 0.0;
    int firstScene_ = -1;
    bool started_ = false;
    static inline bool requested_ = false;
};
