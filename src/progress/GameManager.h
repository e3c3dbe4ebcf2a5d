#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/GameEnumerations.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Singleton.h"
#include "platform/scene/Transform.h"
#include "progress/CoinPurchase.h"

// The player's progress store: seeds the first-run values, keeps the train unlock list in
// memory (and in the preference store under "TRAINS"), and buys and unlocks trains.
// One lives on an object that survives every scene load; copies placed in later scenes
// remove themselves when created.
class GameManager : public tl::Component, public tl::LazySingleton<GameManager> {
public:
    // Trains offered with the first-run list: train 0 unlocked, nine locked.
    static constexpr int kSeededTrainCount = 10;

    // One entry per train index (the index of GlobalVariables::i_CurrentTrainSelected):
    // "1" unlocked, "0" locked.
    std::vector<std::string> TRAINS;
    // The joined form last written to or read from the store.
    std::string allTrainIDs;
    // The pieces of the last string read from the store.
    std::vector<std::string> currentTrainIDs;
    // Set whenever a scene change goes through RequestToLoadNextScene; station characters
    // read it to pick their animations.
    bool isCharaterAnimationEnable = false;
    tl::Transform* myTransform = nullptr;

    // Makes sure the store exists: answers the live one, or creates it on a new object
    // named "GameManager" that survives scene loads. Scene builders call this.
    static GameManager* EnsureCreated();

    // The stored coin balance, 0 when absent.
    int totalCoins() const;

    // Loads the train list from "TRAINS" (empty when absent). A value that holds no list
    // at all is replaced by the starting list, logged.
    void GetCurrentValueFromDB();
    // Unlocks train `index` and stores the list; only when `state` is TRAIN_SELECTION.
    // An index outside the list is refused with a log line. True when the train was unlocked.
    bool SetCurrentValueToDB(int index, GAME_STATE state);
    // A train earned by watching rewarded videos.
    bool RequestToUnlockTrain(int trainID, GAME_STATE state);
    // Buys a train with coins: a balance equal to the price is enough. Without enough coins
    // the player is sent to the menu's store page with the toast "No enough cash".
    // True when the train was bought.
    bool RequestToBuyTrain(int buyCost, int trainID, GAME_STATE state);
    // Opens the level gate before `gateLevel` (6, 11, ... 46) without charging anything: the
    // unlocked count becomes at least `gateLevel`. False for a level that has no gate.
    bool OpenLevelGate(int gateLevel);
    // Opens the same gate for `price` coins, charged once; a gate already open costs nothing.
    // False, with nothing changed, when the balance is short or the gate does not exist.
    bool RequestToBuyLevelGate(int gateLevel, int price);
    // The level of the last gate opened (0 while none was ever recorded).
    static int OpenedLevelGate();

    // Crash tests stop a purchase after each of its writes: 1 the note of what is bought,
    // 2 the new balance, 3 the item handed over, 4 the note cleared.
    static inline std::function<void(int step)> purchaseStepDone;

    // Sets sSceneToBeLoaded to `nextLevelLoad`, waits `lTime` seconds of game time, then
    // loads `levelName`. Runs on this persistent object, so it outlives the calling scene.
    void RequestToLoadNextScene(float lTime, const std::string& levelName, const std::string& nextLevelLoad);
    // The main-menu handler of the menu-state registry; it has nothing to do.
    void MainMenu();

    // The list as stored: every entry followed by "#", then trailing "#" removed.
    static std::string JoinTrainList(const std::vector<std::string>& trains);
    // Splits a stored list on "#" into its pieces, empty ones included.
    static std::vector<std::string> SplitTrainList(const std::string& stored);

    void Awake() override;

private:
    void SeedFirstRun();
    void SeedTrainList();
    void StoreTrainList();
    bool IsTrainIndex(int index) const;
    // Notes the purchase, takes the coins, hands the item over and clears the note, in that
    // order, each write durable before the next.
    void PayAndDeliver(const CoinPurchase& purchase);
    void Deliver(const CoinPurchase& purchase);
    bool Delivered(const CoinPurchase& purchase) const;
    // A purchase a crash cut short: finished when its coins were taken, dropped when not.
    void FinishInterruptedPurchase();
    tl::Routine LoadNextSceneRoutine(float lTime, std::string levelName);
};
