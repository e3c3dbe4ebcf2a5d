// The game itself, started on two data folders against the same loopback cloud: the first
// start uploads its save record, the second takes it over, and a cloud that is down still
// lets the game reach its title with the local save as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/DrivenRun.h"
#include "platform/storage/Files.h"
#include "progress/GameDataFile.h"
#include "servicesserver/CloudServer.h"
#include "servicesserver/ServicesServer.h"
#include "support/TempFolder.h"

namespace {

using app_test::Drive;
using app_test::Json;
using app_test::Wait;

const std::filesystem::path kPackaged = std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets/config";

// A missing file gives nullopt, so comparing with a record also proves that the file was written.
std::optional<GameData> SavedIn(const test_support::TempFolder& data) {
    const auto bytes = tl::Files::ReadAll(data / "GameData.dat");
    if (!bytes) return std::nullopt;
    return GameDataFile::Decode(*bytes).record;
}

TEST(CloudStartUp, ASecondDataFolderTakesOverWhatTheFirstUploaded) {
    services_server::Server services(kPackaged, {});
    cloud_server::Server cloud;
    // Both starts get the same arguments; the data folder is the sole difference between the two
    // devices.
    const std::vector<std::string> args{"--config-url", services.url(), "--cloud-url", cloud.url()};

    test_support::TempFolder a("trackline-cloud-a");
    GameData rated;
    rated.isRated = true;
    // Written before the game starts, as a save left by an earlier session.
    tl::Files::WriteAtomically(a / "GameData.dat", GameDataFile::Encode(rated));
    // Answers come back in the order of the commands. The title is awaited first and the upload
    // afterwards, so reaching the title does not depend on the upload being done.
    const auto first = Drive(a.path(), args,
                             {Wait({{"scene", "TitlePage"}}, 15), Wait({{"log", "CloudSave: \"GameName\" uploaded"}}, 10)});
    EXPECT_EQ(first[0]["ok"], true) << first[0].dump();
    EXPECT_EQ(first[1]["ok"], true) << first[1].dump();
    EXPECT_EQ(GameData::FromJson(cloud.Body("GameName")), rated);

    test_support::TempFolder b("trackline-cloud-b");
    const auto second = Drive(b.path(), args, {Wait({{"scene", "TitlePage"}}, 15), {{"cmd", "log"}, {"since", 0}}});
    // Stops here on failure, as the log lines read next would not show a finished start.
    ASSERT_EQ(second[0]["ok"], true) << second[0].dump();
    bool logged = false;
    // The whole log since the start is searched for the cloud copy's text, which shows that the
    // record came from the first folder's upload.
    for (const Json& line : second[1]["lines"])
        logged = logged || line.get<std::string>().find("Cloud Data::::" + rated.ToJson()) != std::string::npos;
    EXPECT_TRUE(logged);
    // The full record can be compared because the first one has no promoted-games list, the part a
    // second device would not take over.
    EXPECT_EQ(SavedIn(b), rated);
}

TEST(CloudStartUp, ACloudThatIsDownLeavesTheSaveAsItWasAndTheGameGoesOn) {
    services_server::Server services(kPackaged, {});
    // A port where nothing listens, so the connection itself fails.
    const std::string down = "http://127.0.0.1:" + std::to_string(services_server::ClosedPort()) + "/saves";
    test_support::TempFolder a("trackline-cloud-down");
    GameData promo;
    promo.isPromoCodeApplied = true;
    tl::Files::WriteAtomically(a / "GameData.dat", GameDataFile::Encode(promo));

    const auto run = Drive(a.path(), {"--config-url", services.url(), "--cloud-url", down},
                           {Wait({{"scene", "TitlePage"}}, 15), Wait({{"log", "CloudSave: opening \"GameName\" failed"}}, 1)});
    EXPECT_EQ(run[0]["ok"], true) << run[0].dump();
    EXPECT_EQ(run[1]["ok"], true) << run[1].dump();
    // The promo flag is still in the file, so the failed sign-in did not put a fresh record over
    // it.
    EXPECT_EQ(SavedIn(a), promo);
}

}  // namespace
