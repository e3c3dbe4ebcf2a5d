#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/CloudStore.h"
#include "services/cloud/LocalSaveSide.h"

// The cloud save after a sign-in for it: open the saved game, read its bytes, reconcile them
// with the local record (CloudReconciler), save the result locally, upload it where the
// cloud copy must change, and hand over to the game's first scene at the end of every path.
//
// Uploads are conditional on the version read. When another device wrote in between, the
// store answers Conflict; the flow then reads the cloud copy again, reconciles it with the
// record in use and writes again, a few times at most, so neither device's later write is
// lost. A server that is down, slow or answers garbage changes nothing locally.
class CloudSave {
public:
    static constexpr const char* kSavedGameName = "GameName";
    // Writes one sign-in may try before giving up on conflicts.
    static constexpr int kMaxWrites = 3;

    enum class SavedGameRequestStatus { Success, Conflict, Failure };
    struct SavedGame {
        std::string name;
        std::string etag;  // the version read; empty when there was no saved game
        std::string data;
        bool stored = false;  // the store holds a saved game of this name
    };

    // `store` null: the cloud save is off. `handOver` loads the game's first scene.
    CloudSave(std::shared_ptr<tl::CloudStore> store, LocalSaveSide& local, std::function<void()> handOver);
    ~CloudSave();
    CloudSave(const CloudSave&) = delete;
    CloudSave& operator=(const CloudSave&) = delete;

    // The flow has come to its end (and handed over) at least once.
    bool isInitialized = false;
    // The opened saved game and the store it came from, between the steps.
    std::optional<SavedGame> game;
    tl::CloudStore* savedGameClient = nullptr;

    bool Enabled() const { return store_ != nullptr; }
    // A read or an upload of this sign-in is still out.
    bool Busy() const { return pending_; }

    // The sign-in's entry: opens the saved game `filename` and runs the flow.
    void OpenSavedGames(const std::string& filename);
    void OnSavedGameOpened(SavedGameRequestStatus status, const SavedGame& opened);
    void OnSavedGameDataRead(SavedGameRequestStatus status, const std::string& data);
    void OnSavedGameWritten(SavedGameRequestStatus status, const SavedGame& written);

    // The run's flow: the store from ServicesConfig (none without a cloud folder), the save-data
    // manager's record, and the hand-over to the game's first scene.
    static CloudSave& ForThisRun();
    // The games service's sign-in for the cloud save: runs the run's flow on `filename` and
    // calls `finished` at its end, whichever way it ends.
    static void Open(const std::string& filename, std::function<void()> finished);

private:
    void Read(int flow);
    void Upload(int flow, const std::string& data);
    void Finish();

    std::shared_ptr<tl::CloudStore> store_;
    LocalSaveSide& local_;
    std::function<void()> handOver_;
    // Answers of an earlier sign-in's flow are dropped once a new one started.
    int flow_ = 0;
    bool handedOver_ = true;
    bool pending_ = false;
    int writes_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
