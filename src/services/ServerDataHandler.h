#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Singleton.h"
#include "services/BaseData.h"
#include "services/CommonData.h"

// Loads the two configuration documents once per run and keeps them for every service to read.
// Each comes from the server when there is a connection and it answers with a readable
// document; otherwise from the copy packaged with the game (assets/config/), read through the
// same reader; a damaged packaged copy leaves the values built in here. A remote document is
// read field by field over the packaged one, so one bad field costs only that field. Every
// fallback is logged with the address it replaced.
class ServerDataHandler : public tl::Component, public tl::LazySingleton<ServerDataHandler> {
public:
    // Absent until the load is done; never changed after it.
    std::unique_ptr<::CommonData> CommonData;
    std::unique_ptr<::BaseData> BaseData;
    std::string CommomDataFileName = "CommonData";
    std::string BaseDataFileName = "BaseData";
    // Where each document came from: "server", "packaged" or "built-in".
    std::string commonSource, baseSource;

    // A document larger than this is not read.
    static constexpr std::size_t kMaxDocumentBytes = 256 * 1024;

    void Awake() override;
    // Remote common, packaged common, remote base, packaged base (with a connection);
    // packaged common, packaged base (without). `done` runs on the game thread once both are in.
    void LoadServerData(bool isInternetAvailable, std::function<void()> done);

    // The values used when even the packaged copy cannot be read.
    static ::CommonData BuiltInCommonData();
    static ::BaseData BuiltInBaseData();
    // The packaged copy of a document, by its base name.
    static std::filesystem::path PackagedPath(const std::string& fileName);

private:
    void LoadCommon(bool remote);
    void LoadBase(bool remote);
    void Complete();

    bool connected_ = false;
    std::function<void()> done_;
};
