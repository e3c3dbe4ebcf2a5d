/*
 * Follows the cloud settings from services.json and the command line into the current
 * configuration, and from there to whether the cloud save is enabled. The configuration is shared
 * by the whole process, so the test puts the previous one back at the end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/scene/Log.h"
#include "services/ServicesConfig.h"
#include "services/cloud/CloudSave.h"
#include "support/TempFolder.h"

namespace {

TEST(CloudSettings, TheFolderComesFromTheDataFolderOrTheCommandLineAndCredentialsStayOutOfTheLog) {
    const ServicesConfig saved = ServicesConfig::Current();
    test_support::TempFolder data("trackline-cloud-settings");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before Configure reads it.
    std::ofstream(data / "services.json")
        << R"({"cloudUrl":"https://dav.trackline.example/saves","cloudUser":"player","cloudPassword":"hunter2"})";
    const std::size_t logStart = tl::Log::LineCount();

    ServicesConfig::Configure(data.path(), "", "", "1.0");
    EXPECT_EQ(ServicesConfig::Current().CloudURL, "https://dav.trackline.example/saves");
    EXPECT_EQ(ServicesConfig::Current().CloudUser, "player");
    EXPECT_EQ(ServicesConfig::Current().CloudPassword, "hunter2");
    EXPECT_TRUE(CloudSave::ForThisRun().Enabled());

    ServicesConfig::Configure(data.path(), "", "", "1.0", "http://127.0.0.1:9/saves");
    EXPECT_EQ(ServicesConfig::Current().CloudURL, "http://127.0.0.1:9/saves") << "the command line wins";
    // Just the address is overridden; user and password still come from the file.
    EXPECT_TRUE(tl::Log::Contains("ServicesConfig: cloud save in http://127.0.0.1:9/saves (with credentials)", logStart));
    EXPECT_FALSE(tl::Log::Contains("hunter2", logStart));

    // A default configuration has no cloud address, which alone turns the cloud save off.
    ServicesConfig::Current() = ServicesConfig{};
    EXPECT_FALSE(CloudSave::ForThisRun().Enabled()) << "no folder, no cloud";
    ServicesConfig::Current() = saved;
}

}  // namespace
