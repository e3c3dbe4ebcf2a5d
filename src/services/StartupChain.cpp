/*
 * Runs the start-up as a chain of callbacks in which each step calls the next. BeginChain probes
 * the connection, OnConnectivity asks for the time and loads the documents,
 * CheckGameUpdatedVersion may stop for the update dialog, ContinueToGame may wait for the first
 * menu ad, and LoadNextScene ends the chain. isInternetAvailable, set once the probe has answered,
 * decides which later steps use the network. The stage text is also a guard: answers to the dialog
 * count only while it reads "update dialog". Steps that wait on the network hold a Ref and check
 * it, since the component may be gone when the answer comes.
 */
#include "services/StartupChain.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/net/MainThreadQueue.h"
#include "platform/UrlOpener.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Inspector.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/storage/AppData.h"
#include "services/InternetHandler.h"
#include "services/ServerDataHandler.h"
#include "services/ServicesConfig.h"
#include "services/TrackInstallsHandler.h"
#include "services/VelmoraLibHandler_Velmora.h"
#include "services/ads/AdNetworkStart.h"
#include "services/ads/AdmobHandler_Velmora.h"
#include "services/social/FacebookHandler_Velmora.h"

namespace {

constexpr const char* kUpdateMessage = "Please Update The Game To Latest Version!!!";
constexpr int kVelmora = 0;
constexpr int kAdmob = 2;

// Splits a dotted number into its parts, "1.10" into {1, 10}. Any other character or an empty
// part, as in "1..2" or "v1", gives no value at all rather than a partial list.
std::optional<std::vector<long long>> VersionParts(const std::string& text) {
    std::vector<long long> parts;
    long long part = 0;
    int digits = 0;
    // The added dot closes the last number inside the loop. Empty text becomes "." and is refused,
    // because no digit came before the dot.
    for (char c : text + ".") {
        if (c == '.') {
            if (digits == 0) return std::nullopt;
            parts.push_back(part);
            part = 0;
            digits = 0;
        } else if (c >= '0' && c <= '9' && digits < 9) {
            // A part takes at most nine digits, so it stays at or below 999999999; a tenth digit
            // refuses the whole text.
            part = part * 10 + (c - '0');
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    return parts;
}

}  // namespace

// Before the instance has had its Start, the wish is kept in the static requested_, which needs no
// instance to exist, and Start picks it up.
void StartupChain::Request() {
    StartupChain* chain = HasInstance() ? Instance() : nullptr;
    if (chain && chain->started_) chain->BeginChain();
    else requested_ = true;
}

void StartupChain::Awake() {
    SetInstance(this);
    // The bridge asks the start-up what it learnt; until the documents are in, it hears
    // "offline, no configuration".
    using Bridge = VelmoraLibHandler_Velmora;
    // These hooks capture nothing and look the instance up on each call, so they can be called at
    // any time and answer false or no value when there is nothing to read.
    Bridge::Connectivity = [] { return Instance() && Instance()->isInternetAvailable; };
    Bridge::Promo = []() -> std::optional<Bridge::PromoOffer> {
        ServerDataHandler* data = ServerDataHandler::Instance();
        if (!data || !data->BaseData) return std::nullopt;
        return Bridge::PromoOffer{data->BaseData->Promo.PromoCode, data->BaseData->Promo.PromoCoins};
    };
    // With no value here the bridge's back key falls through to the plain exit question.
    Bridge::ExitPageAdType = []() -> std::optional<int> {
        ServerDataHandler* data = ServerDataHandler::Instance();
        if (!data || !data->BaseData) return std::nullopt;
        return data->BaseData->exitPageAdType;
    };
    // The update dialog's answers. "Later", or back from the store page: go on. "Update":
    // the store page, then on with this version (a desktop is not left for the store as a
    // phone is, so no return to wait for).
    Bridge::UpdateVersionCancel.Connect(this, [this] {
        if (stage != "update dialog") return;
        tl::Log::Info("PluginManager: update declined; going on with this version");
        OnUpdateVersionCancel();
    });
    Bridge::StorePageAsked.Connect(this, [this] {
        // The bridge raises this same signal for the rating dialog and for the web view's
        // "rateit", so the stage tells whether the update dialog was the one answered.
        if (stage != "update dialog") return;
        tl::Log::Info("PluginManager: update asked for; going on with this version meanwhile");
        tl::UrlOpener::Open(ServicesConfig::Current().UpdateURL);
        // A type left at UPDATEPOPUP would make the bridge's OnApplicationPause raise
        // UpdateVersionCancel on the return, for a question already answered.
        if (Bridge* bridge = Bridge::Instance()) bridge->nativeDialogType = NativeDialogType::NONE;
        OnUpdateVersionCancel();
    });
    using tl::Inspector;
    // Wraps a reader so that the value is taken when the inspector asks, not when it is
    // registered, and a missing instance is reported as having no value.
    auto field = [](const char* path, auto read) {
        Inspector::Register(path, [read] {
            if (!Instance()) throw Inspector::NoValue("no start-up chain");
            return nlohmann::json(read(*Instance()));
        });
    };
    field("StartupChain.isInternetAvailable", [](const StartupChain& c) { return c.isInternetAvailable; });
    field("StartupChain.stage", [](const StartupChain& c) { return c.stage; });
    field("StartupChain.timeSource", [](const StartupChain& c) { return c.timeSource; });
    field("StartupChain.CurrentDateTime", [](const StartupChain& c) { return c.CurrentDateTime().ToString(); });
    Inspector::Register("ServerDataHandler.sources", [] {
        ServerDataHandler* data = ServerDataHandler::Instance();
        if (!data) throw Inspector::NoValue("no configuration loader");
        return nlohmann::json{{"CommonData", data->commonSource}, {"BaseData", data->baseSource}};
    });
    Inspector::Register("HttpClient.requestsStarted", [] { return nlohmann::json(tl::HttpClient::RequestsStarted()); });
}

void StartupChain::Start() {
    // Only the registered instance runs the start-up; a second component of this type stops here.
    if (_instance.get() != this) return;
    started_ = true;
    // The device time gives CurrentDateTime a base at once; a server time replaces it if one
    // arrives.
    SetTime(DeviceDateTime(), "device");
    // The exchange clears the static request as it reads it, so one request starts one chain.
    if (std::exchange(requested_, false)) return BeginChain();
    // Not the game's own start: settings from the packaged documents, nothing more.
    if (auto* data = ServerDataHandler::Instance()) data->LoadServerData(false, [] {});
    stage = "done";
}

void StartupChain::BeginChain() {
    // LoadNextScene compares against this handle to see whether another scene has been loaded
    // while the chain ran.
    firstScene_ = tl::Engine::Get().currentSceneHandle();
    tl::Log::Info("PluginManager: data folder " + tl::AppData::Folder().string());
    const ServicesConfig& config = ServicesConfig::Current();
    if (!config.AnyAddress()) {
        tl::Log::Info("PluginManager: no service addresses configured; starting from the packaged documents");
        return OnConnectivity(false);
    }
    stage = "probe";
    InternetHandler* probe = InternetHandler::Instance();
    // Without a probe the chain goes on as if offline instead of stopping here.
    if (!probe) return OnConnectivity(false);
    probe->timeOut = static_cast<float>(config.probeTimeout);
    tl::Ref<StartupChain> self(this);
    // The first address that is set wins: ProbeURL, then BaseDataURL, then TimeURL.
    const std::string url = config.ProbeURL.empty() ? (config.BaseDataURL.empty() ? config.TimeURL : config.BaseDataURL)
                                                    : config.ProbeURL;
    probe->CheckInternetConnection(url, [self](bool connected) {
        if (StartupChain* chain = self.get()) chain->OnConnectivity(connected);
    });
}

void StartupChain::OnConnectivity(bool connected) {
    // The flag must be set before HitServer, which reads it to choose between the server and the
    // device time.
    isInternetAvailable = connected;
    // The chain does not wait for the time: the documents are loaded right after the request goes
    // out, so the server's time may arrive during any later step or after the last.
    HitServer();
    stage = "documents";
    tl::Ref<StartupChain> self(this);
    if (auto* data = ServerDataHandler::Instance()) {
        data->LoadServerData(connected, [self] {
            if (StartupChain* chain = self.get()) chain->OnServerDataLoaded();
        });
    } else {
        OnServerDataLoaded();
    }
}

// The time and the clock reading belong together, as CurrentDateTime counts on from the pair.
// Setting currentDateTime alone would add seconds that passed before it was taken.
void StartupChain::SetTime(const DateTime& time, const char* source) {
    currentDateTime = time;
    timeSource = source;
    timeTakenAt_ = tl::Time::unscaledTime();
}

DateTime StartupChain::CurrentDateTime() const {
    return currentDateTime.PlusSeconds(static_cast<long long>(std::floor(tl::Time::unscaledTime() - timeTakenAt_)));
}

void StartupChain::HitServer() {
    const ServicesConfig& config = ServicesConfig::Current();
    if (!isInternetAvailable || config.TimeURL.empty()) {
        SetTime(DeviceDateTime(), "device");
        // With no address at all BeginChain has already logged that, so the line is left out.
        if (config.AnyAddress()) tl::Log::Info("PluginManager: server time not asked for; the device time is used");
        return;
    }
    tl::HttpRequest request;
    request.url = config.TimeURL;
    request.totalTimeout = config.timeTimeout;
    // Connecting is part of the whole request, so its limit is lowered to the total where it would
    // be longer.
    request.connectTimeout = std::min(request.connectTimeout, request.totalTimeout);
    request.maxBodyBytes = 256;
    tl::Ref<StartupChain> self(this);
    tl::HttpClient::Shared().Send(request, [self](const tl::HttpResponse& answer) {
        StartupChain* chain = self.get();
        if (!chain) return;
        if (!answer.Succeeded()) {
            tl::Log::Warning("PluginManager: server time from " + answer.url + " failed (" + answer.Problem() +
                             "); the device time is used");
            return chain->SetTime(DeviceDateTime(), "device");
        }
        // An answer can succeed and still not hold a time, such as a login page of a public
        // network; that case falls back to the device time too.
        const std::optional<DateTime> time = StringToDateTime(answer.body);
        if (!time) {
            // The log gets at most the first 40 characters of the wrong answer.
            std::string shown = answer.body.substr(0, 40);
            tl::Log::Warning("PluginManager: server time from " + answer.url + " is not a time (\"" + shown +
                             "\"); the device time is used");
            return chain->SetTime(DeviceDateTime(), "device");
        }
        chain->SetTime(*time, "server");
        tl::Log::Info("PluginManager: server time " + time->ToString());
    });
}

void StartupChain::OnServerDataLoaded() { CheckGameUpdatedVersion(); }

// Compares part by part from the left, and the first difference decides. "1.10" against "1.9" is
// equal at 1, then 10 > 9 gives true.
bool StartupChain::IsNewerVersion(const std::string& offered, const std::string& installed) {
    const auto a = VersionParts(offered);
    const auto b = VersionParts(installed);
    if (!a || !b) return false;
    const std::size_t n = std::max(a->size(), b->size());
    for (std::size_t i = 0; i < n; ++i) {
        // A missing part counts as 0, so "1.2" and "1.2.0" are the same version and neither is
        // newer.
        const long long x = i < a->size() ? (*a)[i] : 0;
        const long long y = i < b->size() ? (*b)[i] : 0;
        if (x != y) return x > y;
    }
    return false;
}

// Goes straight on unless there is a newer version and a bridge to ask through. Once the dialog is
// up the chain rests, and the two signal handlers connected in Awake take it further.
void StartupChain::CheckGameUpdatedVersion() {
    ServerDataHandler* data = ServerDataHandler::Instance();
    const ServicesConfig& config = ServicesConfig::Current();
    // Only the server can know of a newer release: the packaged copy describes this build.
    if (!data || !data->BaseData || data->baseSource != "server" ||
        !IsNewerVersion(data->BaseData->version.armv7, config.AppVersion)) {
        return ContinueToGame();
    }
    tl::Log::Info("PluginManager: version " + data->BaseData->version.armv7 + " is out (this is " + config.AppVersion + ")");
    VelmoraLibHandler_Velmora* bridge = VelmoraLibHandler_Velmora::Instance();
    if (!bridge) {
        // Nobody to ask: the player goes on with this version rather than wait for ever.
        tl::Log::Warning("PluginManager: no native bridge for the update dialog; going on");
        return ContinueToGame();
    }
    // The stage has to change before the dialog is shown, because the handlers ignore an answer
    // that comes in any other stage.
    stage = "update dialog";
    using Bridge = VelmoraLibHandler_Velmora;
    bridge->ShowAlertDialog(Bridge::Text(kUpdateMessage), Bridge::Text("Update"), Bridge::Text("Later"),
                            NativeDialogType::UPDATEPOPUP);
}

void StartupChain::OnUpdateVersionCancel() {
    // Leaving the "update dialog" stage first makes the handlers ignore a second answer, so the
    // chain does not go on twice.
    stage = "documents";
    ContinueToGame();
}

void StartupChain::ContinueToGame() {
    ServerDataHandler* data = ServerDataHandler::Instance();
    // The first entry of MenuAds picks the path; -1 stands for no configuration or an empty list.
    // Entries other than kVelmora and kAdmob go directly to the next scene.
    const int first = (data && data->BaseData && !data->BaseData->MenuAds.empty()) ? data->BaseData->MenuAds.front() : -1;
    if (!isInternetAvailable || first < 0) return LoadNextScene();
    // The own menu ad comes with the cross-promotion; until then it answers at once.
    if (first == kVelmora) {
        tl::Log::Info("VelmoraAdHandler_Velmora.Initialize (stand-in)");
        return OnVelmoraAdLoaded();
    }
    if (first == kAdmob) {
        // The start-up interstitial's load, or its failure, goes on through OnAdmobInitialized.
        AdmobHandler_Velmora* admob = AdmobHandler_Velmora::Instance();
        if (!admob) return OnAdmobInitialized();
        tl::Ref<StartupChain> self(this);
        // The callback is set before Initialize so that an answer given during that call is not
        // missed.
        AdmobHandler_Velmora::OnAdmobInitialized = [self] {
            if (StartupChain* chain = self.get()) chain->OnAdmobInitialized();
        };
        return admob->Initialize();
    }
    LoadNextScene();
}

void StartupChain::OnVelmoraAdLoaded() { LoadNextScene(); }

void StartupChain::OnAdmobInitialized() { LoadNextScene(); }

void StartupChain::LoadNextScene() {
    if (isInternetAvailable) OnDataLoaded();
    stage = "done";
    // A scene chosen meanwhile (the automation driver's load) is not taken away.
    if (tl::Engine::Get().currentSceneHandle() != firstScene_ || tl::SceneManager::loadPending()) return;
    tl::SceneManager::LoadScene("BaseScene");
}

void StartupChain::OnDataLoaded() {
    // The lookup is inside the posted function, so it finds the handler that exists when the queue
    // runs it.
    tl::MainThreadQueue::Post([] {
        if (FacebookHandler_Velmora* social = FacebookHandler_Velmora::Instance()) social->Initialize();
    });
    StartAdNetworks();
    const ServicesConfig& config = ServicesConfig::Current();
    if (TrackInstallsHandler* installs = TrackInstallsHandler::Instance()) {
        // TrackServer must be filled in before Initialize, which sends nothing when it is empty.
        installs->TrackServer = config.TrackServer;
        installs->Initialize(config.AppId);
    }
    ServerDataHandler* data = ServerDataHandler::Instance();
    // When kAdmob leads MenuAds, ContinueToGame has already initialized it. When kVelmora leads it
    // has not, so it is done here if the interstitials need it: MenuAds {0, 2} with
    // InterstitialAds {2} starts it at this point.
    if (data && data->BaseData && !data->BaseData->MenuAds.empty() && data->BaseData->MenuAds.front() == kVelmora) {
        const auto& list = data->BaseData->InterstitialAds;
        if (std::find(list.begin(), list.end(), kAdmob) != list.end()) {
            if (AdmobHandler_Velmora* admob = AdmobHandler_Velmora::Instance()) admob->Initialize();
        }
    }
}
