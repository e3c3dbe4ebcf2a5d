/*
 * Drives GameManager, which keeps the coins and the unlocked trains, against a real preference
 * store and simulated frames. The fixture gives each test its own store and records toasts and
 * list changes; Restart drops the objects and reopens the store, so whatever survives it was
 * really saved. Many tests check both the stored values and the manager's own copy, because the
 * two must agree after an unlock. A refused purchase must leave coins and list as they were.
 * Seeding happens when a manager starts, so a test that needs other stored values has to write
 * them before calling Start.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/GlobalVariables.h"
#include "platform/scene/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/GameManager.h"
#include "progress/ProgressTestSupport.h"

namespace {

using tl::PlayerPrefs;

// The position in the list is the train number: train 0 is unlocked, trains 1 to 9 are locked.
const std::string kSeeded = "1#0#0#0#0#0#0#0#0#0";

class GameManagerTest : public progress_test::ProgressTest {
protected:
    // ASSERT_NE works only in functions that return void, so a null manager is merely recorded
    // here and still returned.
    GameManager* Start() {
        GameManager* gm = GameManager::EnsureCreated();
        EXPECT_NE(gm, nullptr);
        return gm;
    }
    // The fallback differs from the values the tests expect, so a missing key shows up as a
    // failure; Coins does the same with -999.
    std::string StoredTrains() const { return PlayerPrefs::GetString("TRAINS", "<absent>"); }
    int Coins() const { return PlayerPrefs::GetInt("sTotalCoinsAvaliable", -999); }
};

TEST_F(GameManagerTest, FirstStartSeedsCoinsTrainsAndMarkers) {
    GameManager* gm = Start();
    EXPECT_EQ(Coins(), 2500);
    EXPECT_EQ(StoredTrains(), kSeeded);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerPref", 0), -1);
    EXPECT_TRUE(PlayerPrefs::HasKey("TutorialComplete"));
    // The fallback 99 tells a stored 0 from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("TutorialComplete", 99), 0);

    EXPECT_EQ(gm->totalCoins(), 2500);
    EXPECT_EQ(gm->allTrainIDs, kSeeded);
    ASSERT_EQ(gm->TRAINS.size(), 10u);
    EXPECT_EQ(gm->TRAINS[0], "1");
    for (std::size_t i = 1; i < gm->TRAINS.size(); ++i) EXPECT_EQ(gm->TRAINS[i], "0") << "train " << i;
    EXPECT_EQ(gm->myTransform, gm->transform());
    EXPECT_EQ(GameManager::Instance(), gm);
}

// A player whose progress was kept before the store ever ran (no first-run marker yet) keeps
// every coin and the tutorial as it was, and is marked so nothing is seeded later either.
TEST_F(GameManagerTest, FirstStartKeepsProgressStoredBeforeTheMarker) {
    // Zero is tried as well, because a spent balance is still a stored balance and must not be
    // taken for a missing one.
    for (const int balance : {0, 1234}) {
        SCOPED_TRACE(balance);
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("sTotalCoinsAvaliable", balance);
        PlayerPrefs::SetInt("TutorialComplete", 1);
        Start();
        EXPECT_EQ(Coins(), balance);
        EXPECT_EQ(PlayerPrefs::GetInt("TutorialComplete", 99), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("PlayerPref", 0), -1);
        EXPECT_EQ(StoredTrains(), kSeeded);
        // Without the restart the next pass would get the same manager back from EnsureCreated,
        // and the start under test would not run again.
        Restart();
    }
}

TEST_F(GameManagerTest, SecondStartChangesNothingEvenAfterTheBalanceWasSpent) {
    Start();
    PlayerPrefs::SetInt("sTotalCoinsAvaliable", 0);
    PlayerPrefs::SetInt("TutorialComplete", 1);
    ASSERT_TRUE(GameManager::Instance()->SetCurrentValueToDB(2, GAME_STATE::TRAIN_SELECTION));

    Restart();
    GameManager* gm = Start();
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("TutorialComplete", 99), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerPref", 0), -1);
    EXPECT_EQ(StoredTrains(), "1#0#1#0#0#0#0#0#0#0");
    EXPECT_EQ(gm->TRAINS[2], "1");
}

TEST_F(GameManagerTest, DeletingOnlyTheTrainListReseedsItAndLeavesCoins) {
    Start();
    PlayerPrefs::SetInt("sTotalCoinsAvaliable", 1234);
    GameManager::Instance()->SetCurrentValueToDB(4, GAME_STATE::TRAIN_SELECTION);
    // The first-run marker stays set, so the start has to notice the missing list on its own; the
    // unlock of train 4 is lost while the 1234 coins stay.
    PlayerPrefs::DeleteKey("TRAINS");

    Restart();
    GameManager* gm = Start();
    EXPECT_EQ(StoredTrains(), kSeeded);
    EXPECT_EQ(gm->TRAINS[4], "0");
    EXPECT_EQ(Coins(), 1234);
}

TEST_F(GameManagerTest, BuyingWithExactlyTheBalanceUnlocksAndLeavesZero) {
    GameManager* gm = Start();
    ASSERT_EQ(Coins(), 2500);
    EXPECT_TRUE(gm->RequestToBuyTrain(2500, 3, GAME_STATE::TRAIN_SELECTION));
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(StoredTrains(), "1#0#0#1#0#0#0#0#0#0");
    EXPECT_EQ(gm->allTrainIDs, "1#0#0#1#0#0#0#0#0#0");
    EXPECT_EQ(gm->TRAINS[3], "1");
    EXPECT_EQ(trainListChanges, 1);
    EXPECT_TRUE(toasts.empty());

    // The store and the list agree after a restart.
    Restart();
    EXPECT_EQ(Start()->TRAINS[3], "1");
}

TEST_F(GameManagerTest, OneCoinShortSendsThePlayerToTheStoreAtOnce) {
    GameManager* gm = Start();
    // Both globals begin with values other than those expected below, so the checks prove that the
    // call wrote them.
    GlobalVariables::iMenuEnableIndex = 0;
    GlobalVariables::sSceneToBeLoaded = "LevelSelectionPage";
    ASSERT_FALSE(gm->isCharaterAnimationEnable);

    EXPECT_FALSE(gm->RequestToBuyTrain(2501, 3, GAME_STATE::TRAIN_SELECTION));
    EXPECT_EQ(toasts, std::vector<std::string>{"No enough cash"});
    EXPECT_EQ(GlobalVariables::iMenuEnableIndex, 2);
    EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "GameUI");
    EXPECT_TRUE(gm->isCharaterAnimationEnable);
    EXPECT_TRUE(tl::SceneManager::loadPending()) << "the switch is asked for in the same frame";
    EXPECT_EQ(Coins(), 2500);
    EXPECT_EQ(StoredTrains(), kSeeded);
    EXPECT_EQ(trainListChanges, 0);

    // The call only asks for the switch; the new scene becomes active in the next frame.
    Frames(1);
    EXPECT_EQ(tl::SceneManager::GetActiveScene().name, "GameUI");
    EXPECT_EQ(GameManager::Instance(), gm) << "the store survives the switch";
    EXPECT_NE(tl::GameObject::Find("MenuRoot"), nullptr);
}

TEST_F(GameManagerTest, UnlockingOutsideTrainSelectionChangesNothing) {
    GameManager* gm = Start();
    for (GAME_STATE state : {GAME_STATE::MAIN_MENU, GAME_STATE::LOADING_PAGE, GAME_STATE::STORE_PAGE,
                             GAME_STATE::SETTINGS_PAGE, GAME_STATE::MODE_SELECTION, GAME_STATE::INGAME,
                             GAME_STATE::PAUSE_PAGE, GAME_STATE::LEVEL_FAIL, GAME_STATE::LEVEL_COMPLETE}) {
        EXPECT_FALSE(gm->SetCurrentValueToDB(5, state)) << tl::EnumToString(state);
        EXPECT_FALSE(gm->RequestToUnlockTrain(5, state)) << tl::EnumToString(state);
        // The balance covers the price of 100, so the state alone is the reason for the refusal.
        EXPECT_FALSE(gm->RequestToBuyTrain(100, 5, state)) << tl::EnumToString(state);
    }
    EXPECT_EQ(gm->TRAINS[5], "0");
    EXPECT_EQ(StoredTrains(), kSeeded);
    EXPECT_EQ(Coins(), 2500) << "no coins taken for a purchase that cannot unlock";
    EXPECT_TRUE(toasts.empty());

    // The same train unlocks in the right state, which shows that index 5 was valid all along.
    EXPECT_TRUE(gm->RequestToUnlockTrain(5, GAME_STATE::TRAIN_SELECTION));
    EXPECT_EQ(StoredTrains(), "1#0#0#0#0#1#0#0#0#0");
}

TEST_F(GameManagerTest, IndexesOutsideTheListAreRefusedWithALogLine) {
    GameManager* gm = Start();
    // 10 is the first index past the end of the ten trains, and -1 would become a huge number if
    // it were converted to unsigned.
    for (int index : {-1, 10, 11, 1000}) {
        const std::size_t before = tl::Log::LineCount();
        EXPECT_FALSE(gm->SetCurrentValueToDB(index, GAME_STATE::TRAIN_SELECTION)) << index;
        EXPECT_TRUE(tl::Log::Contains("Train " + std::to_string(index) + " is not in the train list", before)) << index;
        EXPECT_FALSE(gm->RequestToBuyTrain(10, index, GAME_STATE::TRAIN_SELECTION)) << index;
    }
    EXPECT_EQ(gm->TRAINS.size(), 10u);
    EXPECT_EQ(StoredTrains(), kSeeded);
    EXPECT_EQ(Coins(), 2500) << "no coins taken for a train that does not exist";
    EXPECT_EQ(trainListChanges, 0);
}

TEST_F(GameManagerTest, OwnedTrainsAndNegativePricesCostNothing) {
    GameManager* gm = Start();
    EXPECT_FALSE(gm->RequestToBuyTrain(100, 0, GAME_STATE::TRAIN_SELECTION));
    // Subtracting -500 would raise the balance to 3000, so a negative price must be refused before
    // coins move.
    EXPECT_FALSE(gm->RequestToBuyTrain(-500, 4, GAME_STATE::TRAIN_SELECTION));
    EXPECT_EQ(Coins(), 2500);
    EXPECT_EQ(StoredTrains(), kSeeded);
    EXPECT_TRUE(gm->RequestToBuyTrain(0, 4, GAME_STATE::TRAIN_SELECTION)) << "a free train is still a purchase";
    EXPECT_EQ(Coins(), 2500);
}

TEST_F(GameManagerTest, ShortStoredListsReadWithTheMissingTrainsLocked) {
    // With the marker already present the start is not a first run, and the list stored below has
    // to be read as it is.
    PlayerPrefs::SetInt("PlayerPref", -1);
    PlayerPrefs::SetString("TRAINS", "1#1#0");
    GameManager* gm = Start();
    // currentTrainIDs holds the three pieces as stored, while TRAINS is filled up with "0" to ten.
    EXPECT_EQ(gm->currentTrainIDs, (std::vector<std::string>{"1", "1", "0"}));
    EXPECT_EQ(gm->allTrainIDs, "1#1#0");
    ASSERT_EQ(gm->TRAINS.size(), 10u);
    EXPECT_EQ(gm->TRAINS[1], "1");
    for (std::size_t i = 2; i < 10; ++i) EXPECT_EQ(gm->TRAINS[i], "0") << i;
    EXPECT_EQ(StoredTrains(), "1#1#0") << "reading alone writes nothing";
    EXPECT_TRUE(Logged("Stored train list has 3 entries"));

    EXPECT_TRUE(gm->SetCurrentValueToDB(7, GAME_STATE::TRAIN_SELECTION));
    // The first unlock writes the filled-up list, so the stored form grows from three entries to
    // ten.
    EXPECT_EQ(StoredTrains(), "1#1#0#0#0#0#0#1#0#0");
}

TEST_F(GameManagerTest, LongerStoredListsKeepEveryEntry) {
    PlayerPrefs::SetInt("PlayerPref", -1);
    PlayerPrefs::SetString("TRAINS", "1#0#0#0#0#0#0#0#0#0#0#1");
    GameManager* gm = Start();
    EXPECT_EQ(gm->TRAINS.size(), 12u);
    // Train 11 is already unlocked in the stored list. Setting it again still answers true, unlike
    // RequestToBuyTrain, which refuses an owned train.
    EXPECT_TRUE(gm->SetCurrentValueToDB(11, GAME_STATE::TRAIN_SELECTION));
    EXPECT_TRUE(gm->SetCurrentValueToDB(10, GAME_STATE::TRAIN_SELECTION));
    EXPECT_EQ(StoredTrains(), "1#0#0#0#0#0#0#0#0#0#1#1");
}

TEST_F(GameManagerTest, AStoredListThatHoldsNoTrainsIsSeededAgain) {
    struct Case {
        const char* what;
        std::function<void()> store;
    };
    const std::vector<Case> cases = {
        {"an empty string", [] { PlayerPrefs::SetString("TRAINS", ""); }},
        {"an int", [] { PlayerPrefs::SetInt("TRAINS", 1); }},
        {"a float", [] { PlayerPrefs::SetFloat("TRAINS", 1.0f); }},
    };
    for (const auto& c : cases) {
        // The restart comes first, so that the manager of the previous pass is gone before the
        // store is changed.
        Restart();
        PlayerPrefs::SetInt("PlayerPref", -1);
        c.store();
        const std::size_t before = tl::Log::LineCount();
        GameManager* gm = Start();
        EXPECT_EQ(StoredTrains(), kSeeded) << c.what;
        EXPECT_EQ(gm->TRAINS[0], "1") << c.what;
        EXPECT_TRUE(tl::Log::Contains("is not a list of trains", before)) << c.what;
    }
}

TEST_F(GameManagerTest, JoinedFormDropsTrailingSeparatorsAndSplitKeepsEmptyPieces) {
    struct Case {
        std::vector<std::string> list;
        std::string joined;
    };
    // The list "1", "0", "" would join to "1#0#" and is cut to "1#0", so splitting it again gives
    // two entries, not three. An empty piece in the middle stays, as in "1##0".
    const std::vector<Case> cases = {
        {{}, ""},
        {{"1"}, "1"},
        {{"1", "0", "1"}, "1#0#1"},
        {{"1", "0", ""}, "1#0"},
        {{"1", "", "0"}, "1##0"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameManager::JoinTrainList(c.list), c.joined);
    EXPECT_EQ(GameManager::SplitTrainList("1##0"), (std::vector<std::string>{"1", "", "0"}));
    EXPECT_EQ(GameManager::SplitTrainList("1#0#"), (std::vector<std::string>{"1", "0", ""}));
    EXPECT_EQ(GameManager::SplitTrainList(kSeeded).size(), 10u);
}

TEST_F(GameManagerTest, OneStoreLivesAcrossScenesAndLaterCopiesRemoveThemselves) {
    tl::SceneManager::Register("ProgressFirst", [] { GameManager::EnsureCreated(); });
    // The second scene adds a GameManager directly, past EnsureCreated, so the copy itself has to
    // give way to the one that already exists.
    tl::SceneManager::Register("ProgressCopy", [] {
        tl::GameObject::Create("StrayManager")->AddComponent<GameManager>();
    });
    ASSERT_TRUE(tl::SceneManager::LoadSceneNow("ProgressFirst"));
    Frames(1);
    GameManager* first = GameManager::Instance();
    ASSERT_NE(first, nullptr);

    // Spending between scenes must not be undone by a copy seeding again.
    PlayerPrefs::SetInt("sTotalCoinsAvaliable", 10);
    ASSERT_TRUE(tl::SceneManager::LoadScene("ProgressCopy"));
    Frames(2);
    EXPECT_EQ(tl::SceneManager::GetActiveScene().name, "ProgressCopy");
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(tl::GameObject::Find("StrayManager"), nullptr);
    EXPECT_EQ(tl::FindObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(Coins(), 10);
    EXPECT_EQ(GameManager::EnsureCreated(), first);
}

TEST_F(GameManagerTest, DelayedSceneChangeWaitsGameTimeAndOutlivesTheCallingScene) {
    tl::SceneManager::Register("ProgressOther", [] { tl::GameObject::Create("OtherRoot"); });
    GameManager* gm = Start();
    // The third argument reaches sSceneToBeLoaded at once, while the scene named by the second
    // waits for the 0.5 s.
    gm->RequestToLoadNextScene(0.5f, "ProgressOther", "Level4");
    EXPECT_EQ(GlobalVariables::sSceneToBeLoaded, "Level4");
    EXPECT_TRUE(gm->isCharaterAnimationEnable);

    Frames(24);  // 0.4 s
    EXPECT_NE(tl::SceneManager::GetActiveScene().name, "ProgressOther");
    tl::Time::SetTimeScale(0.0f);
    // Sixty frames are a full second, twice the delay, so a timer running on real time would fire
    // here.
    Frames(60);
    EXPECT_NE(tl::SceneManager::GetActiveScene().name, "ProgressOther") << "game time stands still at scale 0";
    tl::Time::SetTimeScale(1.0f);
    // Twelve frames add 0.2 s to the 0.4 s from before the pause, which makes 0.6 s of game time
    // and passes the 0.5 s delay.
    Frames(12);
    EXPECT_EQ(tl::SceneManager::GetActiveScene().name, "ProgressOther");
}

}  // namespace
