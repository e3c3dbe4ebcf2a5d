/*
 * Holds the save-data record of the running app and moves it between memory and the local file.
 * Awake settles which handler is the one in use, Start loads the record, and pausing or quitting
 * writes it. Loading passes through JSON text: getLocalGameData decodes the file and returns text,
 * which NoInternetLoadGameData parses into the record. Writes go through SetLocalData, which does
 * nothing until a record exists.
 */
#include "progress/GameDataHandler.h"

#include <filesystem>
#include <system_error>

#include "core/GameConstants_Velmora.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/storage/Files.h"
#include "progress/GameDataFile.h"

GameDataHandler::GameDataHandler() : localGameDataPath(GameConstants_Velmora::LocalGameDataPath()) {}

GameDataHandler* GameDataHandler::EnsureCreated() {
    if (GameDataHandler* live = Instance()) return live;
    tl::GameObject* host = tl::GameObject::Find("PluginManager");
    if (!host) {
        host = tl::GameObject::Create("GameDataHandler");
        tl::DontDestroyOnLoad(host);
    }
    GameDataHandler* handler = host->AddComponent<GameDataHandler>();
    // Covers a new handler that Awake has not registered by this point.
    if (!HasInstance()) SetInstance(handler);
    return handler;
}

void GameDataHandler::Awake() {
    // The services object may be built again by a later scene; the handler that came
    // first keeps the record, and the newcomer leaves the rest of its object alone.
    if (_instance && _instance.get() != this) {
        tl::Destroy(this);
        return;
    }
    SetInstance(this);
    // Leaves no record in memory, so that Start reads the file instead of storing over it.
    GameData.reset();
}

void GameDataHandler::Start() {
    // A handler that gave way in Awake may still get here and must not load or write.
    if (_instance.get() != this) return;
    NoInternetLoadGameData();
}

void GameDataHandler::OnApplicationPause(bool paused) {
    // A pause before loading writes nothing, because SetLocalData refuses while there is no
    // record.
    if (paused) SetLocalData(localGameDataPath, GameData);
}

void GameDataHandler::OnApplicationQuit() { SetLocalData(localGameDataPath, GameData); }

void GameDataHandler::NoInternetLoadGameData() {
    if (GameData) {
        CheckInItSave();
        return;
    }
    const std::string text = getLocalGameData(localGameDataPath);
    if (text.empty()) {
        InitGameData();
        SetLocalData(localGameDataPath, GameData);
        return;
    }
    GameData = ::GameData::FromJson(text);
    if (!GameData) {
        tl::Log::Warning("Save data in " + localGameDataPath + " did not parse; starting from a new record");
        InitGameData();
    }
    CheckInItSave();
}

std::string GameDataHandler::getLocalGameData(const std::string& filepath) {
    std::error_code ec;
    // Looks at the path itself without following a link, so a link to a missing target counts as
    // present and ends in the damaged-file branch, not as a first run.
    if (!std::filesystem::exists(std::filesystem::symlink_status(filepath, ec))) return {};

    const auto bytes = tl::Files::ReadAll(filepath);
    std::string problem;
    if (!bytes) {
        problem = "the file could not be read";
    } else {
        GameDataFile::Decoded decoded = GameDataFile::Decode(*bytes);
        if (decoded.record) return decoded.record->ToJson();
        problem = decoded.problem;
    }
    tl::Log::Warning("Save data " + filepath + " is damaged (" + problem + "); starting from a new record");
    // Has to happen before returning: the caller then stores a new record under the same path.
    tl::Files::MoveAside(filepath, problem);
    return {};
}

void GameDataHandler::InitGameData() { GameData = ::GameData{}; }

bool GameDataHandler::SetLocalData(const std::string& filePath, const std::optional<::GameData>& gameData) {
    // Tests the member as well as the argument, so even a record passed in from elsewhere is not
    // written before loading.
    if (!GameData || !gameData) return false;
    const std::filesystem::path path(filePath);
    if (path.has_parent_path()) {
        std::error_code ec;
        // Passing the error code keeps a failed creation from throwing; the write below is still
        // tried.
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    return tl::Files::WriteAtomically(path, GameDataFile::Encode(*gameData));
}

bool GameDataHandler::CheckInItSave() { return SetLocalData(localGameDataPath, GameData); }
