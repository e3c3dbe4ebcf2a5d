#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Singleton.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The race controller. The race is shown as an online match: a search panel with growing
// dots, the opponent's picture, a 3-2-1-Go countdown; then the opponent sets off. The
// opponent is always a computer-driven train made here: a random one of the offered models
// with a random strength, driven by the same motion model as the player's train through its
// own throttle and brake. The train spawner hands it the player's train.
class TrainMultiPlayerManager : public tl::Component, public tl::LazySingleton<TrainMultiPlayerManager> {
public:
    // The opponent's train templates.
    std::vector<std::string> _DiffMultiPlayerTrains;
    // True once the opponent exists: the player's train is ours.
    static inline bool IsMasterClient = false;
    bool isStateInitialized = false;
    // The player's train.
    tl::Ref<tl::GameObject> newPlayerObject;
    // The opponent's train.
    tl::Ref<tl::GameObject> newPlayerObject2;
    // Where the opponent is created.
    tl::Ref<tl::GameObject> Opponent;
    // The search and countdown overlay (a canvas).
    tl::Ref<tl::GameObject> multiplayerUICanvas;
    bool isMasterOnRoom = false;
    tl::Ref<tl::Text> searchingTxt;
    // The timed search variant's countdown.
    int searchingTime = 30;
    // The opponent's throttle for each strength level, and its strength level (1 to 4).
    std::array<float, 5> inteligenceSpeeds{0.5f, 0.7f, 1.0f, 1.0f, 1.0f};
    int inteligenceLevel = 1;
    // The pictures of the two trains on the search panel.
    tl::Ref<tl::Image> player1;
    tl::Ref<tl::Image> player2;
    tl::Ref<tl::GameObject> searchPanel;
    tl::Ref<tl::GameObject> countDownPanel;
    // Train pictures by train number, with the tint each is shown in.
    std::vector<std::string> playerRefImgs;
    std::vector<tl::Color> playerRefTints;
    // Alternative race tracks; exactly one is active.
    std::vector<tl::Ref<tl::GameObject>> levels;
    // True once the opponent exists; the race handlers act only then.
    bool isAIEnabled = false;
    // The opponent's model, and its picture.
    int randomTrain = 0;
    // The speed limits along the opponent's track, for its driver.
    std::vector<std::pair<float, int>> opponentSpeedLimits;

    static constexpr const char* kSearching = "Searching";
    // The search label's word in the player's language.
    static std::string SearchingText();

    void Awake() override;
    void Start() override;

    void SetLevel(int index);
    void InitAI();
    void InitialAIState();
    void ApplySpeedToAI();
    void RequestToStartRace();
    void RequestToStartGame();
    void InitialState();
    void RequestToDisconnect();
    void RequestToSearching();

    // The search, the opponent's picture and the countdown, in game time.
    tl::Routine SearchRoutine();

private:
    void searchingProgress();
    void ShowCountDown(const std::string& text);
    void ShowPicture(tl::Image* image, int train);
};
