#include "progress/GameManager.h"

#include <algorithm>

#include "core/GameStates.h"
#include "core/GlobalVariables.h"
#include "core/PreferenceKeys.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/FreeCoinRewards.h"
#include "progress/ProgressLinks.h"

using tl::PlayerPrefs;

namespace {

// However short a stored list is, every train the game can offer has an entry.
int TrainListFloor() { return std::max(GameManager::kSeededTrainCount, GlobalVariables::iTotalTrainsAvalaiable); }

}  // namespace

GameManager* GameManager::EnsureCreated() {
    if (GameManager* live = Instance()) return live;
    tl::GameObject* object = tl::GameObject::Create("GameManager");
    // Marked before its components wake: a scene builder defers Awake until it finishes,
    // and the object must not be taken down with the scene that made it.
    tl::DontDestroyOnLoad(object);
    GameManager* manager = object->AddComponent<GameManager>();
    if (!HasInstance()) SetInstance(manager);
    return manager;
}

void GameManager::Awake() {
    if (_instance && _instance.get() != this) {
        tl::Destroy(gameObject());
        return;
    }
    tl::DontDestroyOnLoad(gameObject());
    SetInstance(this);

    myTransform = transform();
    // The registry keeps the first handler for a state; reaching the store through its
    // slot keeps the handler safe to call after this object is gone.
    GameStates::RegisterStates(GAME_STATE::MAIN_MENU, [] {
        if (GameManager* live = Instance()) live->MainMenu();
    });

    SeedFirstRun();
    if (PlayerPrefs::HasKey(PreferenceKeys::Trains)) {
        GetCurrentValueFromDB();
    } else {
        SeedTrainList();
    }

    FinishInterruptedPurchase();
    FreeCoinRewards::FinishInterrupted();

    ProgressLinks::SetKeepScreenOn(true);
}

void GameManager::SeedFirstRun() {
    if (PlayerPrefs::GetInt(PreferenceKeys::FirstRunMarker, 0) != 0) return;
    // Builds that never made the store still kept coins and tutorial progress: a player who
    // comes from one keeps them, and only a new player is given the starting coins.
    if (PlayerPrefs::HasKey(PreferenceKeys::Coins)) {
        tl::Log::Line("First run of the progress store: the stored balance of ", PlayerPrefs::GetInt(PreferenceKeys::Coins, 0),
                      " coins is kept");
    } else {
        PlayerPrefs::SetInt(PreferenceKeys::Coins, PreferenceKeys::kStartingCoins);
    }
    if (!PlayerPrefs::HasKey(PreferenceKeys::TutorialComplete)) PlayerPrefs::SetInt(PreferenceKeys::TutorialComplete, 0);
    // Written last: a start interrupted before this line seeds again next time, and no
    // coins can have been spent in between.
    PlayerPrefs::SetInt(PreferenceKeys::FirstRunMarker, PreferenceKeys::kFirstRunDone);
}

void GameManager::SeedTrainList() {
    TRAINS.clear();
    TRAINS.push_back("1");
    for (int i = 1; i < kSeededTrainCount; ++i) TRAINS.push_back("0");
    StoreTrainList();
}

int GameManager::totalCoins() const { return PlayerPrefs::GetInt(PreferenceKeys::Coins, 0); }

std::string GameManager::JoinTrainList(const std::vector<std::string>& trains) {
    std::string joined;
    for (const std::string& t : trains) {
        joined += t;
        joined += '#';
    }
    while (!joined.empty() && joined.back() == '#') joined.pop_back();
    return joined;
}

std::vector<std::string> GameManager::SplitTrainList(const std::string& stored) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t hash = stored.find('#', start);
        if (hash == std::string::npos) {
            pieces.push_back(stored.substr(start));
            return pieces;
        }
        pieces.push_back(stored.substr(start, hash - start));
        start = hash + 1;
    }
}

void GameManager::GetCurrentValueFromDB() {
    TRAINS.clear();
    if (!PlayerPrefs::HasKey(PreferenceKeys::Trains)) return;
    if (PlayerPrefs::KindOf(PreferenceKeys::Trains) != PlayerPrefs::Kind::String ||
        PlayerPrefs::GetString(PreferenceKeys::Trains).empty()) {
        // Nothing in such a value says which trains were owned; the starting list at least
        // leaves the player a train to drive.
        tl::Log::Warning("Stored train list \"TRAINS\" is not a list of trains; storing the starting list again");
        SeedTrainList();
        return;
    }
    allTrainIDs = PlayerPrefs::GetString(PreferenceKeys::Trains);
    currentTrainIDs = SplitTrainList(allTrainIDs);
    TRAINS = currentTrainIDs;
    // A list written by an older build (or cut short) still has to answer for every train
    // the selection screen shows; the missing ones are trains the player never unlocked.
    const auto floor = static_cast<std::size_t>(TrainListFloor());
    if (TRAINS.size() < floor) {
        tl::Log::Line("Stored train list has ", static_cast<int>(TRAINS.size()), " entries; trains ",
                      static_cast<int>(TRAINS.size()), " to ", static_cast<int>(floor) - 1, " read as locked");
        TRAINS.resize(floor, "0");
    }
}

void GameManager::StoreTrainList() {
    allTrainIDs = JoinTrainList(TRAINS);
    PlayerPrefs::SetString(PreferenceKeys::Trains, allTrainIDs);
}

bool GameManager::IsTrainIndex(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < TRAINS.size();
}

bool GameManager::SetCurrentValueToDB(int index, GAME_STATE state) {
    if (state != GAME_STATE::TRAIN_SELECTION) return false;
    if (!IsTrainIndex(index)) {
        tl::Log::Line("Train ", index, " is not in the train list (", static_cast<int>(TRAINS.size()),
                      " trains); nothing unlocked");
        return false;
    }
    TRAINS[static_cast<std::size_t>(index)] = "1";
    StoreTrainList();
    ProgressLinks::NotifyTrainListChanged();
    return true;
}

bool GameManager::RequestToUnlockTrain(int trainID, GAME_STATE state) { return SetCurrentValueToDB(trainID, state); }

bool GameManager::RequestToBuyTrain(int buyCost, int trainID, GAME_STATE state) {
    // Coins are taken only for a purchase that can actually unlock something: a train the
    // list does not know, one already owned, a screen other than train selection or a
    // negative price would otherwise cost (or mint) coins for nothing.
    if (state != GAME_STATE::TRAIN_SELECTION) {
        tl::Log::Line("Train ", trainID, " can only be bought from train selection, not from ", state);
        return false;
    }
    if (!IsTrainIndex(trainID)) {
        tl::Log::Line("Train ", trainID, " is not in the train list (", static_cast<int>(TRAINS.size()),
                      " trains); nothing bought");
        return false;
    }
    if (TRAINS[static_cast<std::size_t>(trainID)] == "1") {
        tl::Log::Line("Train ", trainID, " is already unlocked; no coins taken");
        return false;
    }
    if (buyCost < 0) {
        tl::Log::Line("Train ", trainID, " has a negative price (", buyCost, "); nothing bought");
        return false;
    }

    const int balance = PlayerPrefs::GetInt(PreferenceKeys::Coins, 0);
    if (balance >= buyCost) {
        PayAndDeliver({CoinPurchase::Item::Train, trainID, buyCost, balance});
        return true;
    }
    ProgressLinks::Toast("No enough cash");
    GlobalVariables::iMenuEnableIndex = 2;  // the menu opens on its store page
    RequestToLoadNextScene(0.0f, "GameUI", "GameUI");
    return false;
}

bool GameManager::OpenLevelGate(int gateLevel) {
    if (!GlobalVariables::GateForUnlockedCount(gateLevel - 1)) {
        tl::Log::Line("Level ", gateLevel, " has no gate to open");
        return false;
    }
    Deliver({CoinPurchase::Item::LevelGate, gateLevel, 0, 0});
    return true;
}

bool GameManager::RequestToBuyLevelGate(int gateLevel, int price) {
    if (!GlobalVariables::GateForUnlockedCount(gateLevel - 1) || price < 0) {
        tl::Log::Line("Level ", gateLevel, " has no gate to open for ", price, " coins");
        return false;
    }
    const CoinPurchase purchase{CoinPurchase::Item::LevelGate, gateLevel, price, totalCoins()};
    if (Delivered(purchase)) {
        tl::Log::Line("The gate to level ", gateLevel, " is already open; no coins taken");
        return true;
    }
    if (purchase.balanceBefore < price) return false;
    PayAndDeliver(purchase);
    return true;
}

int GameManager::OpenedLevelGate() { return PlayerPrefs::GetInt(PreferenceKeys::OpenedLevelGate, 0); }

void GameManager::PayAndDeliver(const CoinPurchase& purchase) {
    const auto step = [](int n) {
        if (purchaseStepDone) purchaseStepDone(n);
    };
    PlayerPrefs::SetString(PreferenceKeys::PendingCoinPurchase, purchase.Encode());
    step(1);
    PlayerPrefs::SetInt(PreferenceKeys::Coins, purchase.balanceBefore - purchase.price);
    step(2);
    Deliver(purchase);
    step(3);
    PlayerPrefs::DeleteKey(PreferenceKeys::PendingCoinPurchase);
    step(4);
}

void GameManager::Deliver(const CoinPurchase& purchase) {
    if (purchase.item == CoinPurchase::Item::Train) {
        if (!IsTrainIndex(purchase.id)) return;
        TRAINS[static_cast<std::size_t>(purchase.id)] = "1";
        StoreTrainList();
        ProgressLinks::NotifyTrainListChanged();
        return;
    }
    // The count first: a count raised past a shut gate still shows the gate, while a gate
    // recorded open with the count short of it would look bought and open nothing.
    const int unlocked = PlayerPrefs::GetInt(PreferenceKeys::UnlockedLevels, 0);
    if (unlocked < purchase.id)
        PlayerPrefs::SetInt(PreferenceKeys::UnlockedLevels, std::min(purchase.id, GlobalVariables::iTotalLevels));
    if (OpenedLevelGate() < purchase.id) PlayerPrefs::SetInt(PreferenceKeys::OpenedLevelGate, purchase.id);
}

bool GameManager::Delivered(const CoinPurchase& purchase) const {
    if (purchase.item == CoinPurchase::Item::Train)
        return IsTrainIndex(purchase.id) && TRAINS[static_cast<std::size_t>(purchase.id)] == "1";
    return OpenedLevelGate() >= purchase.id;
}

void GameManager::FinishInterruptedPurchase() {
    if (!PlayerPrefs::HasKey(PreferenceKeys::PendingCoinPurchase)) return;
    const std::optional<CoinPurchase> purchase =
        CoinPurchase::Decode(PlayerPrefs::GetString(PreferenceKeys::PendingCoinPurchase));
    if (!purchase) {
        tl::Log::Warning("The note of an unfinished purchase cannot be read; nothing bought, no coins taken");
    } else if (Delivered(*purchase)) {
        tl::Log::Line("The purchase of ", purchase->Describe(), " was complete");
    } else if (totalCoins() == purchase->balanceBefore - purchase->price) {
        // The coins were taken and the item not yet handed over: hand it over now.
        Deliver(*purchase);
        tl::Log::Line("Finished the interrupted purchase of ", purchase->Describe(), " (", purchase->price, " coins)");
    } else {
        tl::Log::Line("The purchase of ", purchase->Describe(), " stopped before any coins were taken; nothing bought");
    }
    PlayerPrefs::DeleteKey(PreferenceKeys::PendingCoinPurchase);
}

void GameManager::RequestToLoadNextScene(float lTime, const std::string& levelName, const std::string& nextLevelLoad) {
    isCharaterAnimationEnable = true;
    GlobalVariables::sSceneToBeLoaded = nextLevelLoad;
    StartCoroutine(LoadNextSceneRoutine(lTime, levelName));
}

tl::Routine GameManager::LoadNextSceneRoutine(float lTime, std::string levelName) {
    // No delay means now: the switch is requested in this very frame.
    if (lTime > 0.0f) co_await tl::WaitForSeconds{lTime};
    tl::SceneManager::LoadScene(levelName);
}

void GameManager::MainMenu() {}
