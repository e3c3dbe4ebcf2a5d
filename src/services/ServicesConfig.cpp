/*
 * Collects the network addresses and credentials for the run into one shared settings object.
 * Configure fills a fresh ServicesConfig from the settings file, lays the command line's values
 * over it and then replaces Current() as a whole. SetConfigFolder derives several addresses from
 * one folder and serves both sources.
 */
#include "services/ServicesConfig.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/scene/Log.h"

void ServicesConfig::SetConfigFolder(const std::string& folder) {
    if (folder.empty()) return;
    // Trailing slashes are dropped first, so "cfg" and "cfg/" both give "cfg/CommonData.json".
    std::string base = folder;
    while (!base.empty() && base.back() == '/') base.pop_back();
    CommonDataURL = base + "/CommonData.json";
    BaseDataURL = base + "/BaseData.json";
    // A probe or install-count address already set wins over the folder's, while the two document
    // addresses above are overwritten regardless.
    if (ProbeURL.empty()) ProbeURL = base + "/";
    if (TrackServer.empty()) TrackServer = base;
}

std::string ServicesConfig::ReadFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return "";
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        const std::string problem = file.string() + " is not a JSON object; no addresses are taken from it";
        tl::Log::Warning("ServicesConfig: " + problem);
        return problem;
    }
    auto take = [&](const char* key, std::string& field) {
        // A missing key or a value that is not a string leaves the field as it was.
        if (auto it = j.find(key); it != j.end() && it->is_string()) field = it->get<std::string>();
    };
    // The order decides who wins: the probe and install-count addresses are taken before
    // SetConfigFolder, which fills them only when empty, and the document addresses after it, so
    // that they replace the derived ones.
    std::string folder;
    take("configUrl", folder);
    take("probeUrl", ProbeURL);
    take("trackServer", TrackServer);
    SetConfigFolder(folder);
    take("commonDataUrl", CommonDataURL);
    take("baseDataUrl", BaseDataURL);
    take("timeUrl", TimeURL);
    take("updateUrl", UpdateURL);
    take("cloudUrl", CloudURL);
    take("cloudUser", CloudUser);
    take("cloudPassword", CloudPassword);
    take("analyticsUrl", AnalyticsURL);
    return "";
}

ServicesConfig& ServicesConfig::Current() {
    static ServicesConfig config;
    return config;
}

void ServicesConfig::Configure(const std::filesystem::path& dataFolder, const std::string& configUrl,
                               const std::string& timeUrl, const std::string& appVersion,
                               const std::string& cloudUrl) {
    ServicesConfig config;
    config.AppVersion = appVersion;
    config.ReadFile(dataFolder / "services.json");
    // If the file names folder "A" and probe "P" and the command line gives "B", the documents
    // come from "B" and the probe becomes "B/" instead of "P", because SetConfigFolder fills the
    // emptied ProbeURL.
    if (!configUrl.empty()) {
        // The command line's folder replaces the file's, the probe and install count with it.
        config.ProbeURL.clear();
        config.TrackServer.clear();
        config.SetConfigFolder(configUrl);
    }
    if (!timeUrl.empty()) config.TimeURL = timeUrl;
    if (!cloudUrl.empty()) config.CloudURL = cloudUrl;
    Current() = config;
    if (config.AnyAddress())
        tl::Log::Info("ServicesConfig: documents " + config.CommonDataURL + " and " + config.BaseDataURL + ", time " +
                      (config.TimeURL.empty() ? std::string("(none)") : config.TimeURL));
    if (!config.CloudURL.empty())
        tl::Log::Info("ServicesConfig: cloud save in " + config.CloudURL +
                      (config.CloudUser.empty() ? std::string() : std::string(" (with credentials)")));
}
