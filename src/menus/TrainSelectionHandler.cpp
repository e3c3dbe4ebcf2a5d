/*
 * Runs the train showroom: stepping through the trains, buying them, unlocking them by videos, and
 * leaving for the next scene. Keys and buttons meet in OnClick, which hands the name to
 * OnClickComplete after a short delay. The shown train's index lives in
 * GlobalVariables::i_CurrentTrainSelected; once it is set, OnButtonClickForTrainChange has
 * ResetData redraw the buttons and starts the camera's flight. ResetData also works out
 * isPlayBtnEnable, which decides between playing, buying and offering a video.
 */
#include "menus/TrainSelectionHandler.h"

#include <algorithm>

#include "core/GameStates.h"
#include "core/GlobalVariables.h"
#include "core/PreferenceKeys.h"
#include "localization/LanguageHandler.h"
#include "menus/MenuClickSound.h"
#include "menus/SelectionTrainScript.h"
#include "menus/TrainSelectionCamera.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/RewardedVideo.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "progress/GameManager.h"
#include "progress/ProgressLinks.h"
#include "services/FacebookHandler.h"
#include "services/games/AchievementsHandler.h"

using tl::Input;
using tl::KeyCode;
using tl::PlayerPrefs;

namespace {

// The stored coins stand in when there is no GameManager, so the label still has a balance to
// show.
int Balance() {
    if (GameManager* gm = GameManager::Instance()) return gm->totalCoins();
    return PlayerPrefs::GetInt(PreferenceKeys::Coins, 0);
}

void Show(const tl::Ref<tl::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

}  // namespace

int TrainSelectionHandler::Shown() const { return GlobalVariables::i_CurrentTrainSelected; }

void TrainSelectionHandler::Awake() {
    SetInstance(this);
    // After an unlock the store asks the live screen to follow.
    ProgressLinks::TrainListChanged = [] {
        // The live screen is looked up at the time of the call; the hook holds no pointer to a
        // screen that may be gone by then.
        if (TrainSelectionHandler* live = TrainSelectionHandler::Instance()) live->ResetData();
    };
}

void TrainSelectionHandler::OnDestroy() {
    // If a newer screen has already taken over the instance and the hook, the end of the older one
    // must not clear it.
    if (Instance() == this) ProgressLinks::TrainListChanged = nullptr;
}

void TrainSelectionHandler::OnEnable() {
    if (totalCoins) totalCoins->text = std::to_string(Balance());
    GlobalVariables::mCurrentScene = eCURRENT_SCENE::TrainSelection;
    // The showroom always opens on the first train.
    GlobalVariables::i_CurrentTrainSelected = 0;
    // Comes after the index is reset, because the refresh and the flight both read it.
    OnButtonClickForTrainChange();
}

void TrainSelectionHandler::Start() {
    if (totalCoins) totalCoins->text = std::to_string(Balance());
    Show(sharepopup, false);
    selectedVideoType = 0;
    ResetData();
}

void TrainSelectionHandler::Update() {
    // Read again at each Update, so a balance changed elsewhere appears without a notification.
    if (totalCoins) totalCoins->text = std::to_string(Balance());
    Keys();
}

void TrainSelectionHandler::Keys() {
    if (IsInvoking("OnClickComplete")) return;
    if (Input::GetKeyDown(KeyCode::LeftArrow)) OnClick("BTN_LEFT_ARROW");
    else if (Input::GetKeyDown(KeyCode::RightArrow)) OnClick("BTN_RIGHT_ARROW");
    else if (Input::GetKeyDown(KeyCode::Return)) OnClick(isPlayBtnEnable ? "BTN_PLAY" : "BTN_BUY");
    else if (Input::BackKeyDown()) OnClick(sharepopup && sharepopup->activeSelf() ? "BTN_close_FB" : "BTN_BACK");
}

void TrainSelectionHandler::OnClick(const std::string& click) {
    // One action at a time: a second press while the first waits is the same press twice.
    if (IsInvoking("OnClickComplete")) return;
    MenuClickSound::Play();
    // `click` is captured by value because the caller's string may be gone after the quarter
    // second. The name given to Invoke is the one IsInvoking tests here and in Keys, so they have
    // to stay the same.
    Invoke("OnClickComplete", 0.25f, [this, click] { OnClickComplete(click); });
}

void TrainSelectionHandler::OnClickComplete(const std::string& click) {
    const int s = Shown();
    if (click == "BTN_LEFT_ARROW") {
        // On the first train the index stays as it is, but the refresh and the flight still run.
        if (s >= 1) GlobalVariables::i_CurrentTrainSelected = s - 1;
        OnButtonClickForTrainChange();
    } else if (click == "BTN_RIGHT_ARROW") {
        if (s < TrainCount() - 1) GlobalVariables::i_CurrentTrainSelected = s + 1;
        OnButtonClickForTrainChange();
    } else if (click == "BTN_BUY") {
        tl::Log::Line("BTN_BUY :", s);
        GameManager* gm = GameManager::Instance();
        // A purchase needs a manager, an index that has a price, and a train that isn't playable
        // yet. The achievement is reported only when RequestToBuyTrain returns true.
        if (gm && s >= 0 && s < static_cast<int>(TrainCost.size()) && !isPlayBtnEnable)
            if (gm->RequestToBuyTrain(TrainCost[static_cast<std::size_t>(s)], s, GAME_STATE::TRAIN_SELECTION))
                AchievementsHandler::OnTrainUnlocked();
        if (totalCoins) totalCoins->text = std::to_string(Balance());
    } else if (click == "BTN_PLAY") {
        if (!isPlayBtnEnable) return;  // a locked train is never driven
        // Multiplayer mode without a registered multiplayer scene takes the single-player way,
        // with a warning.
        if (GlobalVariables::isSinglePlayerMode || !tl::SceneManager::Has("Multiplayer_Scenes")) {
            if (!GlobalVariables::isSinglePlayerMode) tl::Log::Warning("No race scene yet; on to level selection");
            const bool loading = tl::SceneManager::Has("LoadingPage");
            // The first name is the scene to load now, the second the one to follow it; without a
            // loading scene both are the level selection.
            RequestToLoadNextScene(0.0f, loading ? "LoadingPage" : "LevelSelectionPage", "LevelSelectionPage");
        } else {
            tl::SceneManager::LoadScene("Multiplayer_Scenes");
        }
    } else if (click == "BTN_BACK") {
        GlobalVariables::iMenuEnableIndex = 0;
        RequestToLoadNextScene(0.0f, "GameUI", "GameUI");
    } else if (click == "TEX_COINS_PLUS") {
        // 2 is the number of the store page, while BTN_BACK stores 0 for the main page.
        GlobalVariables::iMenuEnableIndex = 2;
        RequestToLoadNextScene(0.0f, "GameUI", "GameUI");
    } else if (click == "BTN_VideoUnlock") {
        WatchVideo(0);
    } else if (click == "BTN_UNLOCK_FB") {
        Invoke("ShowShare", 1.0f, [this] { Show(sharepopup, true); });
    } else if (click == "BTN_share_FB") {
        FacebookHandler::Share();
        Show(sharepopup, false);
    } else if (click == "BTN_close_FB") {
        Show(sharepopup, false);
    } else if (click == "BTN_FACEBOOK") {
        FacebookHandler::Share();
    } else if (click == "BTN_FREE_CASH") {
        tl::Log::Info(click);
    }
}

void TrainSelectionHandler::RequestToLoadNextScene(float lTime, const std::string& levelName, const std::string& nextLevelLoad) {
    if (GameManager* gm = GameManager::Instance()) {
        gm->RequestToLoadNextScene(lTime, levelName, nextLevelLoad);
        return;
    }
    // Without a manager the follow-up scene is noted in sSceneToBeLoaded before the load, and
    // `lTime` plays no part: the load is requested at once.
    GlobalVariables::sSceneToBeLoaded = nextLevelLoad;
    tl::SceneManager::LoadScene(levelName);
}

void TrainSelectionHandler::ResetData() {
    const int s = Shown();
    GameManager* gm = GameManager::Instance();
    if (gm && totalCoins) totalCoins->text = std::to_string(gm->totalCoins());
    // A train is playable when its entry in TRAINS is "1"; without a manager, or with an index
    // outside the list, it counts as locked. This is worked out before the buttons, the lock and
    // the video offer, which all depend on it.
    isPlayBtnEnable = gm && s >= 0 && static_cast<std::size_t>(s) < gm->TRAINS.size() && gm->TRAINS[static_cast<std::size_t>(s)] == "1";
    // All the price objects are hidden first, so the one of the train shown before can't stay
    // behind.
    for (const auto& price : TrainBuyBtnEnabel) Show(price, false);
    if (!isPlayBtnEnable && s >= 0 && static_cast<std::size_t>(s) < TrainBuyBtnEnabel.size())
        Show(TrainBuyBtnEnabel[static_cast<std::size_t>(s)], true);
    // The lock comes down a moment after the camera set off for the train.
    Show(TEX_LOCK, false);
    // A lock still pending from the previous train is cancelled, so the 0.1 seconds start afresh
    // for this one. The callback reads isPlayBtnEnable again when it runs.
    CancelInvoke("ShowLock");
    if (!isPlayBtnEnable) Invoke("ShowLock", 0.1f, [this] { Show(TEX_LOCK, !isPlayBtnEnable); });
    Show(BTN_PLAY, isPlayBtnEnable);
    Show(BTN_BUY, !isPlayBtnEnable);
    if (trainCost && s >= 0 && static_cast<std::size_t>(s) < TrainCost.size())
        trainCost->text = std::to_string(TrainCost[static_cast<std::size_t>(s)]);
    RequestToEnableObject(s);
    // With 4 trains, the left arrow is hidden at index 0 and the right arrow at index 3.
    Show(BTN_LEFT_ARROW, s > 0);
    Show(BTN_RIGHT_ARROW, s <= TrainCount() - 2);
    ShowVideoButton();
}

void TrainSelectionHandler::RequestToEnableObject(int currentID) {
    // An index that matches no entry hides all the info objects.
    for (std::size_t i = 0; i < TEX_TRAIN_INFO.size(); ++i) Show(TEX_TRAIN_INFO[i], static_cast<int>(i) == currentID);
}

std::pair<std::string, int> TrainSelectionHandler::VideoCounterOf(int train) const {
    // The number is both the videos needed and the default for a counter not stored yet; the
    // stored counter runs down from it. An empty key means that the train can't be unlocked by
    // videos.
    if (train == trainToUnlock) return {videosKey, 5};
    if (train == trainToUnlock2) return {videosKey2, 7};
    if (train == trainToUnlock3) return {videosKey3, 10};
    return {std::string(), 0};
}

void TrainSelectionHandler::SetVideoCount() {
    const auto [key, needed] = VideoCounterOf(Shown());
    if (videoCount && !key.empty()) videoCount->text = std::to_string(PlayerPrefs::GetInt(key, needed));
}

// Run on every change of train: the video button shows only for a locked video train that
// still needs videos.
void TrainSelectionHandler::ShowVideoButton() {
    SetVideoCount();
    // Hidden before the checks, so that each early return leaves it hidden.
    Show(BTN_VideoUnlock, false);
    const auto [key, needed] = VideoCounterOf(Shown());
    if (key.empty() || isPlayBtnEnable) return;
    const int count = PlayerPrefs::GetInt(key, needed);
    if (count <= 0) return;
    tl::Log::Line("Show Video Button with Count:: ", count);
    Show(BTN_VideoUnlock, true);
}

void TrainSelectionHandler::WatchVideo(int type) {
    selectedVideoType = type;
    // The ad services will answer through their own reward handling; until then the stand-in's
    // answer is handled here, as that handling would for this screen.
    tl::RewardedVideo::Show("None", this, [this, type](bool watched) {
        if (!watched) return;
        // Type 1 pays coins into the stored balance. Other types count one video towards the train
        // shown when the answer arrives.
        if (type == 1) {
            PlayerPrefs::SetInt(PreferenceKeys::Coins, PlayerPrefs::GetInt(PreferenceKeys::Coins, 0) + kVideoCoins);
            if (totalCoins) totalCoins->text = std::to_string(Balance());
            ProgressLinks::Toast(LanguageHandler::Format("Congratulations! {0} coins added successfully", {std::to_string(kVideoCoins)}));
            return;
        }
        // The count of videos left comes back as text, and "0" selects the message for an unlocked
        // train.
        const std::string left = watchSuccess();
        ProgressLinks::Toast(left == "0" ? LanguageHandler::GetCurrentLanguageText("Congratulations! train unlocked. Play with more trains..!")
                                         : LanguageHandler::Format("Watch {0} more video's to Unlock the train", {left}));
    });
}

std::string TrainSelectionHandler::watchSuccess() {
    tl::Log::Info("watchSuccess::");
    const int s = Shown();
    const auto [key, needed] = VideoCounterOf(s);
    if (key.empty()) return "0";
    // For the first video train with nothing stored yet, 5 - 1 = 4 is saved and returned as "4";
    // the fifth video brings it to 0 and requests the unlock. The save comes before SetVideoCount,
    // which reads the label's number from the preferences.
    const int left = PlayerPrefs::GetInt(key, needed) - 1;
    PlayerPrefs::SetInt(key, left);
    SetVideoCount();
    if (left <= 0) {
        GameManager* gm = GameManager::Instance();
        if (gm && gm->RequestToUnlockTrain(s, GAME_STATE::TRAIN_SELECTION)) AchievementsHandler::OnTrainUnlocked();
        Show(BTN_VideoUnlock, false);
    }
    return std::to_string(left);
}

void TrainSelectionHandler::OnButtonClickForTrainChange() {
    ResetData();
    // Swipes are off during the flight and return after one second. The earlier EnableSwipe is
    // cancelled, or quick steps through the trains would turn swipes on in the middle of a later
    // flight.
    mb_IsCameraRotationEnable = false;
    StartCoroutine(FlyNextFrame());
    CancelInvoke("EnableSwipe");
    Invoke("EnableSwipe", 1.0f, [this] { mb_IsCameraRotationEnable = true; });
}

tl::Routine TrainSelectionHandler::FlyNextFrame() {
    // When the screen opens, this is reached from OnEnable; the wait gives the trains time to
    // record their start positions in Awake, which ResetToOriginalPos relies on. The index is read
    // after the wait, so the newest selection counts.
    co_await tl::NextFrame{};
    SetCameraToCurrentlySelectedTrain();
}

void TrainSelectionHandler::SetCameraToCurrentlySelectedTrain() {
    mb_IsCameraRotationEnable = false;
    const int s = Shown();
    if (cameraScr && s >= 0 && s < TrainCount())
        if (SelectionTrainScript* train = selectionTrainScrs[static_cast<std::size_t>(s)].get())
            cameraScr->ChangeTrainCamera(train->TrainFrontViewCameraPos.get(), train->TrainEngineTarget.get());
    // Restores the neighbours only; the shown train's anchor has just been handed to the camera.
    ResetToOriginalPos();
}

void TrainSelectionHandler::ResetToOriginalPos() {
    const int s = Shown(), count = GlobalVariables::iTotalTrainsAvalaiable;
    const auto reset = [this](int i) {
        if (i >= 0 && i < TrainCount())
            if (SelectionTrainScript* train = selectionTrainScrs[static_cast<std::size_t>(i)].get()) train->ResetToOriginalPos();
    };
    // The arrows move one train at a time, so the train just left is a neighbour of the shown one,
    // and resetting both sides covers either direction. At the ends there is one neighbour: with 4
    // trains, index 3 resets train 2. The lambda checks the index again, because `count` comes
    // from a global and not from the list of trains.
    if (s > 0 && s < count - 1) {
        reset(s - 1);
        reset(s + 1);
    } else if (s == 0) {
        reset(1);
    } else if (s == count - 1) {
        reset(s - 1);
    }
}
