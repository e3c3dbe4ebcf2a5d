/*
 * Runs one sign-in's cloud save: read the cloud copy, reconcile it with the local record, adopt
 * the result locally, upload it if needed, then hand control back to the game. Store answers
 * arrive in callbacks, which are matched to the current open by the number in flow_. A write
 * conflict loops back to the read, up to a limit. Every end of the read stage leads to Finish, so
 * the game goes on even when the cloud is off or fails.
 */
#include "services/cloud/CloudSave.h"

#include <utility>

#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/HttpCloudStore.h"
#include "services/ServicesConfig.h"
#include "services/cloud/CloudReconciler.h"
#include "services/cloud/GameDataHandlerSide.h"

CloudSave::CloudSave(std::shared_ptr<tl::CloudStore> store, LocalSaveSide& local, std::function<void()> handOver)
    : store_(std::move(store)), local_(local), handOver_(std::move(handOver)) {}

CloudSave::~CloudSave() { *alive_ = false; }

void CloudSave::OpenSavedGames(const std::string& filename) {
    // Numbers this open. If open 1 is still reading when open 2 starts, the late answer carries 1,
    // no longer equals flow_, and is dropped.
    ++flow_;
    handedOver_ = false;
    pending_ = false;
    writes_ = 0;
    game.reset();
    if (!store_) {
        tl::Log::Info("CloudSave: no cloud folder is set (cloudUrl in services.json, or --cloud-url); the cloud save "
                      "is off and the local save is kept");
        // Runs the hand-over inside this call, before OpenSavedGames returns.
        Finish();
        return;
    }
    savedGameClient = store_.get();
    game = SavedGame{filename, "", "", false};
    tl::Log::Info("CloudSave: opening \"" + filename + "\" in " + store_->Describe());
    Read(flow_);
}

void CloudSave::Read(int flow) {
    pending_ = true;
    const std::string name = game->name;
    std::weak_ptr<bool> alive = alive_;
    store_->Read(name, [this, alive, flow, name](const tl::CloudRead& read) {
        // expired() must come first: once this object is destroyed, flow_ can no longer be read. A
        // stale answer also leaves pending_ alone, since that now belongs to the newer open.
        if (alive.expired() || flow != flow_) return;
        pending_ = false;
        if (read.status == tl::CloudRead::Status::Failed) {
            tl::Log::Warning("CloudSave: opening \"" + name + "\" failed (" + read.problem + "); the local save is kept");
            OnSavedGameOpened(SavedGameRequestStatus::Failure, SavedGame{name, "", "", false});
            return;
        }
        // A missing copy still counts as success, with empty data, and so leads to an upload of
        // the local record. A failed read is kept apart above, so that an unreachable server is
        // not taken for an empty one.
        const bool found = read.status == tl::CloudRead::Status::Found;
        OnSavedGameOpened(SavedGameRequestStatus::Success, SavedGame{name, read.etag, found ? read.data : "", found});
    });
}

void CloudSave::OnSavedGameOpened(SavedGameRequestStatus status, const SavedGame& opened) {
    if (status != SavedGameRequestStatus::Success) {
        Finish();
        return;
    }
    game = opened;
    savedGameClient = store_.get();
    // The web store's read brings the bytes with it.
    OnSavedGameDataRead(SavedGameRequestStatus::Success, opened.data);
}

void CloudSave::OnSavedGameDataRead(SavedGameRequestStatus status, const std::string& data) {
    if (status != SavedGameRequestStatus::Success || !game) {
        Finish();
        return;
    }
    const std::string localText = local_.Text();
    const CloudReconciler::Outcome outcome = CloudReconciler::Reconcile(localText, data);
    if (localText.empty() && data.empty()) {
        tl::Log::Info("Local Data::::New Data");
        tl::Log::Info("Cloud Data::::New Data");
    } else {
        if (!localText.empty() && outcome.localProblem.empty()) tl::Log::Info("Local Data::::" + localText);
        if (!data.empty() && outcome.cloudProblem.empty()) tl::Log::Info("Cloud Data::::" + data);
    }
    if (!outcome.localProblem.empty()) tl::Log::Warning("CloudSave: " + outcome.localProblem + "; it is not used");
    if (!outcome.cloudProblem.empty())
        tl::Log::Warning("CloudSave: " + outcome.cloudProblem + " (" + std::to_string(data.size()) +
                         " bytes); it is neither adopted nor replaced");
    // The merged record is stored locally before any upload starts, so a failed upload loses none
    // of it.
    local_.Adopt(outcome.record);
    if (outcome.upload) Upload(flow_, outcome.record.ToJson());
    // Does not wait for the upload's answer; the game goes on while the write is still under way.
    Finish();
}

void CloudSave::Upload(int flow, const std::string& data) {
    if (game->stored && game->etag.empty()) {
        // Without a version to name, a write could overwrite another device's unseen.
        tl::Log::Warning("CloudSave: the server gives \"" + game->name +
                         "\" no ETag, so the cloud copy is not replaced");
        return;
    }
    // Counted per open, since OpenSavedGames resets it; OnSavedGameWritten uses the count to stop
    // repeated conflicts.
    ++writes_;
    pending_ = true;
    std::weak_ptr<bool> alive = alive_;
    // A copy, so that game keeps the version last read until the write is known to have succeeded.
    // The callback is mutable because it fills in the new ETag on its own copy.
    SavedGame written = *game;
    written.data = data;
    // Passing the ETag from the read lets the store report a Conflict when the cloud copy has
    // changed since.
    store_->Write(written.name, data, written.etag, [this, alive, flow, written](const tl::CloudWrite& w) mutable {
        if (alive.expired() || flow != flow_) return;
        pending_ = false;
        written.etag = w.etag;
        written.stored = true;
        switch (w.status) {
        case tl::CloudWrite::Status::Written:
            return OnSavedGameWritten(SavedGameRequestStatus::Success, written);
        case tl::CloudWrite::Status::Conflict:
            return OnSavedGameWritten(SavedGameRequestStatus::Conflict, written);
        case tl::CloudWrite::Status::Failed:
            tl::Log::Warning("CloudSave: uploading \"" + written.name + "\" failed (" + w.problem +
                             "); the local save is kept");
            return OnSavedGameWritten(SavedGameRequestStatus::Failure, written);
        }
    });
}

void CloudSave::OnSavedGameWritten(SavedGameRequestStatus status, const SavedGame& written) {
    if (status == SavedGameRequestStatus::Success) {
        game = written;
        tl::Log::Info("CloudSave: \"" + written.name + "\" uploaded");
    } else if (status == SavedGameRequestStatus::Conflict) {
        if (writes_ >= kMaxWrites) {
            tl::Log::Warning("CloudSave: \"" + written.name + "\" changed in the cloud during " +
                             std::to_string(writes_) + " uploads; it is left for the next sign-in");
            return;
        }
        // Another device wrote since the read: take its copy into account and try again.
        tl::Log::Info("CloudSave: \"" + written.name + "\" changed in the cloud since it was read; reading it again");
        // Goes through the whole path again: the fresh copy is reconciled with the local record
        // adopted last time, and uploaded only if they still differ. handedOver_ is already set,
        // so Finish does not start the game a second time.
        Read(flow_);
    }
    // A failed upload is not retried: the next sign-in reconciles again.
}

// May run more than once in an open, after a conflict's second read for instance, but hands over
// only the first time. The flag is set before the call, so a hand-over that leads back here does
// not repeat.
void CloudSave::Finish() {
    isInitialized = true;
    if (handedOver_) return;
    handedOver_ = true;
    if (handOver_) handOver_();
}

namespace {

// Holds the callback of the latest Open. It lives outside the CloudSave object because that object
// is reused between opens.
std::function<void()>& RunHandOver() {
    static std::function<void()> handOver;
    return handOver;
}

}  // namespace

void CloudSave::Open(const std::string& filename, std::function<void()> finished) {
    // Must be stored before the open starts, as an open without a store hands over at once.
    RunHandOver() = std::move(finished);
    ForThisRun().OpenSavedGames(filename);
}

CloudSave& CloudSave::ForThisRun() {
    // Constructed before flow and therefore destroyed after it, so the flow does not outlast the
    // local side it was given.
    static GameDataHandlerSide local;
    static std::unique_ptr<CloudSave> flow;
    static std::string madeFor;
    const ServicesConfig& config = ServicesConfig::Current();
    // The line breaks keep the fields apart: "ab" with "c" and "a" with "bc" would otherwise give
    // the same text and hide a change.
    const std::string settings = config.CloudURL + '\n' + config.CloudUser + '\n' + config.CloudPassword;
    // Changed settings replace the flow only when it is not busy; until then the existing one is
    // returned and madeFor keeps its old value, so a later call tries again.
    if (!flow || (madeFor != settings && !flow->Busy())) {
        std::shared_ptr<tl::CloudStore> store;
        // With no address the store stays null, which OpenSavedGames treats as the cloud save
        // being off.
        if (!config.CloudURL.empty()) {
            tl::HttpCloudStore::Settings s;
            s.folderUrl = config.CloudURL;
            s.user = config.CloudUser;
            s.password = config.CloudPassword;
            s.timeout = config.cloudTimeout;
            store = std::make_shared<tl::HttpCloudStore>(s);
        }
        flow = std::make_unique<CloudSave>(std::move(store), local, [] {
            // The slot is read when the hand-over happens, not when the flow is made, so a reused
            // flow calls the latest caller. An empty callback falls through to the title scene.
            if (RunHandOver()) return RunHandOver()();
            // The game's own first scene, as "BaseScene" passes on to it.
            if (tl::SceneManager::Has("TitlePage")) tl::SceneManager::LoadScene("TitlePage");
        });
        madeFor = settings;
    }
    return *flow;
}
