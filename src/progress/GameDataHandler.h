#pragma once

#include <optional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"
#include "progress/GameData.h"

// Keeps the save-data record in memory for the whole run and writes it to the local file
// at fixed moments: after it was created or taken over at load, when the app is paused and
// when it quits. Changing a field does not save by itself. Lives on the services object,
// which survives scene loads.
class GameDataHandler : public tl::Component, public tl::LazySingleton<GameDataHandler> {
public:
    // The record in use; nothing until loaded.
    std::optional<::GameData> GameData;
    // The local file; the app's private folder followed by "/GameData.dat".
    std::string localGameDataPath;

    GameDataHandler();

    // Answers the live handler, or adds one to the services object "PluginManager" when that
    // exists, else to a new object "GameDataHandler" that survives scene loads.
    static GameDataHandler* EnsureCreated();

    // Loads the record from the local file, or creates and stores a new one. Once a record
    // is in memory it stays the one in use: a later call stores it again instead of
    // reading the file back over changes not yet saved.
    void NoInternetLoadGameData();
    // The JSON text of the record in the file; empty when there is no file. A file that
    // cannot be read as a record is moved aside (kept, never deleted), logged, and also
    // reads as empty, so the caller starts from a new record.
    std::string getLocalGameData(const std::string& filepath);
    // GameData = a new record with the initial values.
    void InitGameData();
    // Writes `gameData` to the file, replacing it so that a crash leaves the old record or
    // the new one, never a broken file. Skipped (false) while no record is loaded.
    bool SetLocalData(const std::string& filePath, const std::optional<::GameData>& gameData);
    // Writes the current record to the local file.
    bool CheckInItSave();

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};
