#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Where the start-up goes on the network. Nothing is built in: with no address configured the
// game makes no request at all and starts from its packaged documents and the device's clock.
// Addresses come from "services.json" in the data folder or from the command line (which
// wins); `configUrl` is a folder holding "CommonData.json" and "BaseData.json", and the
// connectivity probe and the install count go to it unless named on their own.
struct ServicesConfig {
    std::string CommonDataURL;
    std::string BaseDataURL;
    std::string TimeURL;
    std::string ProbeURL;
    std::string TrackServer;
    // Where "Update" sends the player; only an https address is ever opened.
    std::string UpdateURL = "https://play.google.com/store/apps/details?id=com.trackline.game";
    std::string AppId = "com.trackline.game";
    // The folder that keeps the cloud save (a WebDAV folder: https, or http on this machine);
    // empty: the cloud save is off. Basic-authentication credentials for it, never logged.
    std::string CloudURL;
    std::string CloudUser;
    std::string CloudPassword;
    // Where analytics events are posted (`analyticsUrl`); empty: they stay in the data folder.
    std::string AnalyticsURL;
    std::string AppVersion = "0.1.0";
    // Seconds each request may take; short, so a dead server costs the player little.
    double probeTimeout = 2.0;
    double documentTimeout = 2.5;
    double timeTimeout = 2.0;
    double cloudTimeout = 4.0;

    bool AnyAddress() const { return !CommonDataURL.empty() || !BaseDataURL.empty() || !TimeURL.empty(); }

    // Fills the document addresses (and, when not set, the probe and install-count ones) from
    // a configuration folder address.
    void SetConfigFolder(const std::string& folder);
    // Reads the settings file; a missing file changes nothing, a damaged one is logged and
    // ignored. Returns the problem, if any.
    std::string ReadFile(const std::filesystem::path& file);

    // The run's settings from the data folder's "services.json", then the command line's
    // configuration folder, time address and cloud folder (each empty when not given).
    static void Configure(const std::filesystem::path& dataFolder, const std::string& configUrl,
                          const std::string& timeUrl, const std::string& appVersion,
                          const std::string& cloudUrl = "");
    // The run's settings (App sets them at start-up; tests may too).
    static ServicesConfig& Current();
};
