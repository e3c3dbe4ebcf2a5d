/*
 * Runs the race from the search panel to the opponent's start. Awake picks a track, and Start
 * gives the player's train its race handler and starts SearchRoutine, which shows the search,
 * calls InitAI to create the opponent, counts down and ends with ApplySpeedToAI. The opponent
 * therefore stands on the track during the countdown, but its driver stays idle until driving is
 * set. RequestToSearching is a second, timer-based way to reach InitAI. The random train number
 * and strength level are drawn once and shared by the later steps.
 */
#include "race/TrainMultiPlayerManager.h"

#include <glm/gtc/quaternion.hpp>

#include "core/GlobalVariables.h"
#include "core/LevelEvents.h"
#include "localization/LanguageHandler.h"
#include "platform/scene/Log.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Templates.h"
#include "platform/scene/Time.h"
#include "platform/ui/Canvas.h"
#include "race/RaceLevel.h"
#include "race/RaceOpponentDriver.h"
#include "services/PluginManager.h"

namespace {

// Switches the Canvas component alone; the object and its children stay active.
void ShowCanvas(tl::GameObject* g, bool on) {
    if (!g) return;
    if (auto* canvas = g->GetComponent<tl::Canvas>()) canvas->SetEnabled(on);
}

}  // namespace

void TrainMultiPlayerManager::Awake() {
    // The flag is static and outlives the scene, so a value left by an earlier race has to be
    // cleared.
    IsMasterClient = false;
    isStateInitialized = false;
    if (!levels.empty()) SetLevel(tl::Random::Range(0, static_cast<int>(levels.size())));
}

void TrainMultiPlayerManager::Start() {
    if (PluginManager* plugin = PluginManager::Instance()) plugin->RequestInterstitial();
    // The player's train answers for its own race signals and its touch of the finish.
    if (tl::GameObject* player = newPlayerObject.get()) {
        if (RaceLevel* level = RaceLevel::Current())
            level->AddRaceHandler(player, tl::GameObject::Create("RaceHandler", player), false);
    }
    StartCoroutine(SearchRoutine());
}

// Switches all tracks off before switching one on, so two are never active together. An index out
// of range leaves none active.
void TrainMultiPlayerManager::SetLevel(int index) {
    tl::Log::Line("--setLevel", index);
    for (const auto& track : levels) {
        if (track) track->SetActive(false);
    }
    if (index >= 0 && index < static_cast<int>(levels.size()) && levels[static_cast<std::size_t>(index)])
        levels[static_cast<std::size_t>(index)]->SetActive(true);
}

// Picture and tint are checked separately: a train number beyond one list leaves that part of the
// image as it was.
void TrainMultiPlayerManager::ShowPicture(tl::Image* image, int train) {
    if (!image) return;
    if (train >= 0 && train < static_cast<int>(playerRefImgs.size())) image->sprite = playerRefImgs[static_cast<std::size_t>(train)];
    if (train >= 0 && train < static_cast<int>(playerRefTints.size())) image->color = playerRefTints[static_cast<std::size_t>(train)];
}

std::string TrainMultiPlayerManager::SearchingText() {
    const std::string text = LanguageHandler::GetCurrentLanguageText(kSearching);
    return text.empty() ? std::string(kSearching) : text;
}

void TrainMultiPlayerManager::ShowCountDown(const std::string& text) {
    if (tl::GameObject* panel = countDownPanel.get()) {
        if (auto* label = panel->GetComponentInChildren<tl::Text>()) label->text = text;
    }
}

tl::Routine TrainMultiPlayerManager::SearchRoutine() {
    // Each wait is a second after the last one was due, so the frames' rounding does not add
    // up over the search and the countdown.
    double due = tl::Time::time();
    auto second = [&due] {
        due += 1.0;
        // The deadline is copied into the wait. Started at 20.0, the waits are due at 21, 22 and
        // 23; a frame at 21.03 ends the first, yet the second still ends at 22. The small
        // tolerance absorbs rounding in the sums.
        return tl::WaitUntil{[at = due] { return tl::Time::time() >= at - 1e-6; }};
    };
    if (countDownPanel) countDownPanel->SetActive(false);
    // The upper bound is not drawn, so the search lasts 5 to 9 seconds.
    const int n = tl::Random::Range(5, 10);
    tl::Log::Line("delay::", n);
    const std::string searching = SearchingText();
    if (tl::Text* label = searchingTxt.get()) label->text = searching;
    const int models = static_cast<int>(_DiffMultiPlayerTrains.size());
    // Drawn once, ahead of the search, because the picture and InitAI must agree on it. This needs
    // the templates and the picture lists to be in the same order.
    randomTrain = models > 0 ? tl::Random::Range(0, models) : 0;
    ShowPicture(player1.get(), GlobalVariables::i_CurrentTrainSelected);
    for (int i = 0; i < n; ++i) {
        if (tl::Text* label = searchingTxt.get()) {
            // Three dots, then the word alone again, whatever the word's length in the language.
            label->text += " .";
            // Each dot adds two characters: three make 6, which passes, and a fourth makes 8,
            // which exceeds 7 and resets the label.
            if (label->text.size() > searching.size() + 7) label->text = searching;
        }
        co_await second();
    }
    ShowPicture(player2.get(), randomTrain);
    co_await second();
    if (searchPanel) searchPanel->SetActive(false);
    if (countDownPanel) countDownPanel->SetActive(true);
    InitAI();
    for (const std::string& step : {std::string("3"), std::string("2"), std::string("1"), LanguageHandler::GetCurrentLanguageText("Go")}) {
        ShowCountDown(step.empty() ? std::string("Go") : step);
        co_await second();
    }
    ShowCanvas(multiplayerUICanvas.get(), false);
    ApplySpeedToAI();
}

void TrainMultiPlayerManager::InitAI() {
    // Replaces the values set in the header. Levels 1 to 4 give 0.6, 0.8, 1.0 and 1.0; entry 0 is
    // not drawn.
    inteligenceSpeeds = {0.5f, 0.6f, 0.8f, 1.0f, 1.0f};
    GlobalVariables::isMultiPlayerMode = true;
    IsMasterClient = true;
    inteligenceLevel = tl::Random::Range(1, 5);
    tl::Log::Line("--inteligenceLvl::", inteligenceLevel);
    // Also catches an empty template list, where randomTrain is 0. isAIEnabled then stays false
    // and the race handlers take no results.
    if (randomTrain < 0 || randomTrain >= static_cast<int>(_DiffMultiPlayerTrains.size())) {
        tl::Log::Error("TrainMultiPlayerManager: no opponent train to create; the race goes on without one");
        return;
    }
    const glm::vec3 at = Opponent ? Opponent->transform().position() : transform()->position();
    tl::GameObject* train = tl::Templates::Instantiate(_DiffMultiPlayerTrains[static_cast<std::size_t>(randomTrain)], at,
                                                       glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!train) {
        tl::Log::Error("TrainMultiPlayerManager: the opponent's train could not be made");
        return;
    }
    newPlayerObject2 = tl::Ref<tl::GameObject>(train);
    train->name = "AIPlayer";
    train->tag = "TrainDriver";
    if (RaceLevel* level = RaceLevel::Current()) level->AddRaceHandler(train, train, true);
    auto* driver = train->AddComponent<RaceOpponentDriver>();
    driver->throttleCap = inteligenceSpeeds[static_cast<std::size_t>(inteligenceLevel)];
    driver->speedLimits = opponentSpeedLimits;
    // Set only after the train, its handler and its driver are in place, because RaceOn() lets the
    // handlers act from here on.
    isAIEnabled = true;
    InitialAIState();
}

void TrainMultiPlayerManager::InitialAIState() {
    if (RaceLevel* level = RaceLevel::Current()) level->StartPointer(newPlayerObject2.get());
}

void TrainMultiPlayerManager::ApplySpeedToAI() {
    const float throttle = inteligenceSpeeds[static_cast<std::size_t>(inteligenceLevel)];
    LevelEvents::OpponentThrottle.Raise(throttle);
    if (tl::GameObject* train = newPlayerObject2.get()) {
        if (auto* driver = train->GetComponent<RaceOpponentDriver>()) {
            // Must match the value just raised, since SetThrottle skips values equal to the last
            // one. If the field stayed at 0, a first wish for 0 would not be sent and the train
            // would keep, say, 0.8.
            driver->throttle = throttle;
            driver->driving = true;
        }
    }
}

void TrainMultiPlayerManager::RequestToStartRace() {
    Invoke("RequestToStartGame", 1.0f, [this] { RequestToStartGame(); });
}

void TrainMultiPlayerManager::RequestToStartGame() {
    tl::Log::Info("RequestToStartGame");
    CancelInvoke("searchingProgress");
    // The trains, the camera and the level controller are live from the scene's start; the
    // progress bar starts again from where both trains stand.
    InitialAIState();
}

void TrainMultiPlayerManager::InitialState() {
    if (IsMasterClient) isMasterOnRoom = true;
    isStateInitialized = true;
}

void TrainMultiPlayerManager::RequestToDisconnect() {
    // The lambda must stay free of captures: the closure is a temporary that is gone after this
    // statement, while the routine resumes a frame later.
    StartCoroutine([]() -> tl::Routine {
        co_await tl::NextFrame{};
        GlobalVariables::iMenuEnableIndex = 3;
        tl::SceneManager::LoadScene("GameUI");
    }());
}

void TrainMultiPlayerManager::RequestToSearching() {
    if (tl::Text* label = searchingTxt.get()) label->text = SearchingText();
    InvokeRepeating("searchingProgress", 1.0f, 0.5f, [this] { searchingProgress(); });
}

void TrainMultiPlayerManager::searchingProgress() {
    // From 30, the 31st call drops below zero; with the first at 1 second and the rest every 0.5,
    // that is 16 seconds into the search.
    if (--searchingTime < 0) {
        searchingTime = 10;
        tl::Log::Info("--Cancel searching... Introduce Ai Here..");
        InitAI();
        // Without this the repeating call would go on and create another opponent after the next
        // countdown from 10.
        CancelInvoke("searchingProgress");
    }
    if (tl::Text* label = searchingTxt.get()) {
        const std::string searching = SearchingText();
        label->text += ".";
        if (label->text.size() > searching.size() + 3) label->text = searching;
    }
}
