/*
 * Checks how the GameData record is loaded, kept in memory and saved to its own file, apart from
 * PlayerPrefs. The handler loads on its first frame, creating the file or replacing a damaged one,
 * and later writes on request, on pause and on quit. Most tests start a run, change the public
 * record and decode the file separately to see what reached the disk. The last one kills a saving
 * child process to check that a save is all or nothing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/GameConstants_Velmora.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/Files.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/GameDataFile.h"
#include "progress/GameDataHandler.h"
#include "progress/ProgressTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class GameDataHandlerTest : public progress_test::ProgressTest {
protected:
    std::string SavePath() const { return (folder / "GameData.dat").string(); }

    // A run of the game: the services object with the handler, pointed at this test's file;
    // the record loads on the first frame.
    GameDataHandler* Run() {
        tl::GameObject* services = tl::GameObject::Create("PluginManager");
        tl::DontDestroyOnLoad(services);
        auto* handler = services->AddComponent<GameDataHandler>();
        handler->localGameDataPath = SavePath();
        // The path may still be changed at this point because adding the component does not load
        // anything yet; the frame below does.
        EXPECT_FALSE(handler->GameData.has_value()) << "nothing before the first tick";
        Frames(1);
        return handler;
    }

    // A missing file gives no value, while a file that cannot be decoded also fails the test, so
    // callers can tell the two apart.
    std::optional<GameData> OnDisk() const {
        const auto bytes = tl::Files::ReadAll(SavePath());
        if (!bytes) return std::nullopt;
        auto decoded = GameDataFile::Decode(*bytes);
        EXPECT_TRUE(decoded.record.has_value()) << decoded.problem;
        return decoded.record;
    }

    // Gives 0 when the file does not exist. A changed number shows that the file was replaced and
    // not written in place.
    ino_t Inode() const {
        struct stat st {};
        return ::stat(SavePath().c_str(), &st) == 0 ? st.st_ino : 0;
    }

    // Goes around the handler and its encoding, so that a test can plant any bytes as the save
    // file.
    void WriteRaw(const std::string& bytes) const {
        std::ofstream out(SavePath(), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
};

TEST_F(GameDataHandlerTest, PointsAtTheSaveFileInThePrivateFolderByDefault) {
    auto* handler = tl::GameObject::Create("PluginManager")->AddComponent<GameDataHandler>();
    EXPECT_EQ(handler->localGameDataPath, GameConstants_Velmora::LocalGameDataPath());
    EXPECT_TRUE(handler->localGameDataPath.ends_with("/GameData.dat"));
    EXPECT_EQ(GameDataHandler::Instance(), handler);
}

TEST_F(GameDataHandlerTest, FirstStartCreatesTheFileWithANewRecord) {
    ASSERT_FALSE(fs::exists(SavePath()));
    GameDataHandler* handler = Run();
    ASSERT_TRUE(handler->GameData.has_value());
    EXPECT_EQ(*handler->GameData, GameData{});
    EXPECT_EQ(OnDisk(), GameData{});
    // Returns the record as JSON text with its keys in alphabetical order, which the exact
    // comparison depends on.
    EXPECT_EQ(handler->getLocalGameData(SavePath()),
              R"({"isPromoCodeApplied":false,"isRated":false,"miniMoregames":[],"miniMoregamesVersion":0})");
}

TEST_F(GameDataHandlerTest, SecondStartReadsTheRecordBackAndWritesTheFileAgainAtOnce) {
    GameDataHandler* first = Run();
    first->GameData->isPromoCodeApplied = true;
    first->GameData->miniMoregames = {"com.example.rails"};
    first->GameData->miniMoregamesVersion = 4;
    ASSERT_TRUE(first->CheckInItSave());
    // A copy, because the comparison happens after Restart has ended the run this handler belongs
    // to.
    const GameData saved = *first->GameData;
    // A second name keeps the old file's inode in use, so a fresh write must show another.
    fs::create_hard_link(SavePath(), folder / "before.dat");
    const ino_t before = Inode();

    Restart();
    GameDataHandler* second = Run();
    EXPECT_EQ(second->GameData, saved);
    EXPECT_EQ(OnDisk(), saved);
    EXPECT_NE(Inode(), before) << "the file was replaced by a fresh write";
}

TEST_F(GameDataHandlerTest, PausingAfterARatingWritesIt) {
    GameDataHandler* handler = Run();
    handler->GameData->isRated = true;
    EXPECT_FALSE(OnDisk()->isRated) << "changing a field does not save by itself";

    // The same event is sent for pausing and resuming; only the value true leads to a save.
    tl::Engine::Get().SendApplicationPause(false);
    EXPECT_FALSE(OnDisk()->isRated) << "resuming is not a save moment";
    tl::Engine::Get().SendApplicationPause(true);
    EXPECT_TRUE(OnDisk()->isRated);
}

TEST_F(GameDataHandlerTest, QuittingWritesTheRecord) {
    GameDataHandler* handler = Run();
    handler->GameData->miniMoregamesVersion = 9;
    tl::Engine::Get().SendApplicationQuit();
    EXPECT_EQ(OnDisk()->miniMoregamesVersion, 9);
}

TEST_F(GameDataHandlerTest, SavingWithoutARecordIsSkipped) {
    // No frame is run, so the handler never loads and has no record.
    auto* handler = tl::GameObject::Create("PluginManager")->AddComponent<GameDataHandler>();
    handler->localGameDataPath = SavePath();
    // Even a record passed in directly is refused while none is loaded. A write this early could
    // put default values over a stored record that is still waiting to be read.
    EXPECT_FALSE(handler->SetLocalData(SavePath(), GameData{}));
    EXPECT_FALSE(handler->CheckInItSave());
    tl::Engine::Get().SendApplicationPause(true);
    tl::Engine::Get().SendApplicationQuit();
    EXPECT_FALSE(fs::exists(SavePath()));
    EXPECT_EQ(handler->getLocalGameData(SavePath()), "") << "no file reads as empty text";
}

TEST_F(GameDataHandlerTest, DeletingTheFileBetweenRunsGivesAFreshRecordAndLeavesProgressAlone) {
    GameDataHandler* first = Run();
    first->GameData->isRated = true;
    first->CheckInItSave();
    tl::PlayerPrefs::SetInt("sTotalCoinsAvaliable", 777);
    tl::PlayerPrefs::SetString("TRAINS", "1#1#0#0#0#0#0#0#0#0");

    Restart();
    // Removed only after the restart, so that a save made while the first run ends could not bring
    // the file back.
    fs::remove(SavePath());
    GameDataHandler* second = Run();
    EXPECT_EQ(second->GameData, GameData{});
    EXPECT_EQ(OnDisk(), GameData{});
    EXPECT_EQ(tl::PlayerPrefs::GetInt("sTotalCoinsAvaliable"), 777);
    EXPECT_EQ(tl::PlayerPrefs::GetString("TRAINS"), "1#1#0#0#0#0#0#0#0#0");
}

TEST_F(GameDataHandlerTest, ADamagedFileIsMovedAsideLoggedAndReplaced) {
    const std::string valid = GameDataFile::Encode(GameData{true, true, {"com.example.rails"}, 3});
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each entry breaks the file differently: no content, readable JSON without the file's own
    // encoding, half of a real save, and one inverted bit at offset 14. The last keeps its length,
    // so only a check of the content can notice it.
    const std::vector<Case> cases = {
        {"an empty file", ""},
        {"text", "{\"isRated\":true}"},
        {"a cut-off save", valid.substr(0, valid.size() / 2)},
        {"a flipped byte", [&] {
             std::string b = valid;
             b[14] = static_cast<char>(b[14] ^ 0x40);
             return b;
         }()},
    };
    for (const auto& c : cases) {
        Restart();
        // Clears what the previous case moved aside, so that exactly one such file is expected
        // below.
        for (const auto& name : folder.Entries("GameData.dat.damaged")) fs::remove(folder / name);
        WriteRaw(c.bytes);
        // Remembers where the log stands; otherwise the message of an earlier case would satisfy
        // the check for this one.
        const std::size_t before = tl::Log::LineCount();

        GameDataHandler* handler = Run();
        EXPECT_EQ(handler->GameData, GameData{}) << c.what;
        EXPECT_EQ(OnDisk(), GameData{}) << c.what;
        EXPECT_TRUE(tl::Log::Contains("Save data " + SavePath() + " is damaged", before)) << c.what;

        const auto aside = folder.Entries("GameData.dat.damaged");
        ASSERT_EQ(aside.size(), 1u) << c.what;
        EXPECT_EQ(tl::Files::ReadAll(folder / aside[0]), c.bytes) << c.what << ": the damaged file is kept as it was";
    }
}

TEST_F(GameDataHandlerTest, ALaterLoadKeepsTheRecordInMemoryAndStoresIt) {
    GameDataHandler* handler = Run();
    handler->GameData->isPromoCodeApplied = true;
    // Start-up and the menu-ad flow load again; reading the file back would forget the
    // redeemed code and let it be redeemed twice.
    handler->NoInternetLoadGameData();
    // The record is checked in memory and on disk, since this load has to write as well as leave
    // the fields alone.
    EXPECT_TRUE(handler->GameData->isPromoCodeApplied);
    EXPECT_TRUE(OnDisk()->isPromoCodeApplied);
}

TEST_F(GameDataHandlerTest, OneHandlerKeepsTheRecordWhenTheServicesObjectIsBuiltAgain) {
    GameDataHandler* first = Run();
    first->GameData->isRated = true;
    // Builds a second services object while the first handler is alive. The newcomer has to give
    // way, because the first one holds the unsaved isRated.
    tl::GameObject* again = tl::GameObject::Create("PluginManager");
    again->AddComponent<GameDataHandler>();
    Frames(1);
    EXPECT_EQ(GameDataHandler::Instance(), first);
    EXPECT_EQ(tl::FindObjectsOfType<GameDataHandler>().size(), 1u);
    EXPECT_FALSE(again->destroyed()) << "only the extra handler goes, not its object";
    EXPECT_TRUE(first->GameData->isRated);
    EXPECT_EQ(GameDataHandler::EnsureCreated(), first);
}

TEST_F(GameDataHandlerTest, EnsureCreatedJoinsTheServicesObjectOrMakesItsOwn) {
    tl::GameObject* services = tl::GameObject::Create("PluginManager");
    GameDataHandler* handler = GameDataHandler::EnsureCreated();
    EXPECT_EQ(handler->gameObject(), services);

    // After the restart there is no services object to join, so the handler gets an object of its
    // own, placed in the scene that outlives scene changes.
    Restart();
    handler = GameDataHandler::EnsureCreated();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->gameObject()->name, "GameDataHandler");
    EXPECT_EQ(handler->gameObject()->sceneHandle(), tl::Engine::kSurvivorScene);
}

// Each round a child saves 1 000 different records as fast as it can and is killed at a
// random moment; the file left behind must always be a whole record, the one of the last
// save that finished or of a later one.
TEST_F(GameDataHandlerTest, AKilledSaveNeverLeavesAnUnreadableFile) {
    // Every field follows from n, so a record found on disk can be rebuilt from its version number
    // and compared in full. For n = 3 that is rated, promo code applied and three games; the list
    // runs from 0 to 8 entries, so the file size keeps changing.
    auto recordFor = [](int n) {
        GameData d;
        d.isRated = n % 2 == 1;
        d.isPromoCodeApplied = n % 3 == 0;
        d.miniMoregamesVersion = n;
        for (int i = 0; i < n % 9; ++i) d.miniMoregames.push_back("com.example.game" + std::to_string(n * 10 + i));
        return d;
    };
    GameDataHandler* handler = Run();
    // The fixed seed repeats the same kill points on every run with the same standard library.
    std::mt19937 random(20240611u);
    // Stops at 999 of 1000 saves, so at least one save is still to come when the kill is
    // triggered.
    std::uniform_int_distribution<int> when(1, 999);
    for (int round = 0; round < 6; ++round) {
        const int killAfter = when(random);
        const std::vector<int> reports = progress_test::RunAndKill(
            [&](const std::function<void(int)>& report) {
                for (int n = 1; n <= 1000; ++n) {
                    handler->GameData = recordFor(n);
                    // Leaves the child at once, without the test program's exit handlers. The
                    // missing reports then fail the count below.
                    if (!handler->CheckInItSave()) ::_exit(2);
                    report(n);
                }
            },
            static_cast<std::size_t>(killAfter));
        // More reports than asked for are fine: the child keeps saving until the kill reaches it.
        ASSERT_GE(reports.size(), static_cast<std::size_t>(killAfter)) << "round " << round;

        const auto bytes = tl::Files::ReadAll(SavePath());
        ASSERT_TRUE(bytes.has_value()) << "round " << round;
        const auto decoded = GameDataFile::Decode(*bytes);
        ASSERT_TRUE(decoded.record.has_value()) << "round " << round << ": " << decoded.problem;
        // Each report follows a finished save, so the file cannot be older than the last one. It
        // may be newer, if the kill came after a save but before its report.
        EXPECT_GE(decoded.record->miniMoregamesVersion, reports.back()) << "round " << round;
        EXPECT_EQ(*decoded.record, recordFor(decoded.record->miniMoregamesVersion)) << "round " << round;
        EXPECT_TRUE(folder.Entries("damaged").empty()) << "round " << round;
    }

    // A temporary file left by a killed writer is cleared by the next save.
    handler->GameData = GameData{};
    ASSERT_TRUE(handler->CheckInItSave());
    EXPECT_TRUE(folder.Entries("GameData.dat.tmp").empty());
}

}  // namespace
