/*
 * Runs the level selection screen as a small state machine. mPopUpState says which page takes
 * input and is None while pages change; the next page goes into state, and a delayed ChangeState
 * makes it current. Taps and keys both end in OnButtonClick, which acts on the name and the
 * current page. A level goes through ChooseLevel, ShowPopUp and PlayLevel, a gate through
 * OpenGatePopUp, UnlockGate and CloseGatePopUp. PlayableLevels works out afresh from the stored
 * values what may be played, so an opened gate counts at once.
 */
#include "menus/LevelSelectionHandler.h"

#include <algorithm>
#include <cstdio>

#include "core/PreferenceKeys.h"
#include "localization/LanguageHandler.h"
#include "menus/LevelDetailsInLevelSelection.h"
#include "menus/LevelGates.h"
#include "menus/LevelSelectionCamera.h"
#include "menus/MenuClickSound.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/GameManager.h"

using tl::Input;
using tl::KeyCode;
using tl::PlayerPrefs;

namespace {

// Seconds between the steps of a page change. Clicks do nothing during them, because mPopUpState
// is None until the last step.
constexpr float kPageDelay = 0.5f;

void SetText(const tl::Ref<tl::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

void Show(const tl::Ref<tl::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// 0 when nothing is stored; PlayableCount raises that to 1.
int StoredUnlocked() { return PlayerPrefs::GetInt(PreferenceKeys::UnlockedLevels, 0); }

// The loading page shows while the next scene loads; without one the scene loads directly.
void LoadThroughLoadingPage(const std::string& scene) {
    // Set before either load, so the name is already there when the next scene starts.
    GlobalVariables::sSceneToBeLoaded = scene;
    if (tl::SceneManager::Has("LoadingPage")) {
        tl::SceneManager::LoadScene("LoadingPage");
        return;
    }
    tl::Log::Warning("No loading page; loading " + scene + " directly");
    tl::SceneManager::LoadScene(scene);
}

}  // namespace

int LevelSelectionHandler::PlayableLevels() {
    // With 12 unlocked and gate 6 opened last, gate 11 is still shut and 10 levels are playable.
    return LevelGates::PlayableCount(StoredUnlocked(), GameManager::OpenedLevelGate());
}

// Gives an index into ThemeTextures from a fixed table: level 3 gives 1, level 12 gives 2, and a
// level not listed, such as 1 or 11, gives 0. ThemePictureFor falls back on it when a level names
// no picture of its own.
int LevelSelectionHandler::SetThemeBasedOnLevels(int level) {
    switch (level) {
        case 3: case 16: case 26: case 39: case 46: return 1;
        case 4: case 12: case 24: case 34: case 38: case 47: return 2;
        case 8: case 19: case 28: case 43: return 3;
        case 2: case 13: case 22: case 32: case 37: case 42: return 4;
        case 7: case 18: case 27: return 5;
        case 5: case 15: case 25: case 35: case 40: return 6;
        case 9: case 20: case 29: case 50: return 7;
        case 6: case 14: case 23: case 33: case 45: return 8;
        case 10: case 17: case 30: case 41: return 9;
        default: return 0;
    }
}

std::string LevelSelectionHandler::FormatTime(int seconds) {
    seconds = std::max(0, seconds);
    char text[32];
    // 125 gives 02:05. Minutes are not turned into hours, so 6000 gives 100:00.
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

// Reads the digits after the first five characters without looking at those five: "Level12" gives
// 12, while "Level" and "Level1a" give 0, the answer for no number.
int LevelSelectionHandler::LevelNumberOf(const std::string& name) {
    if (name.size() <= 5) return 0;
    int n = 0;
    for (std::size_t i = 5; i < name.size(); ++i) {
        const char c = name[i];
        // The bound is tested before the multiplication, so n stays at or below 1000009 and cannot
        // overflow.
        if (c < '0' || c > '9' || n > 100000) return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

void LevelSelectionHandler::Awake() {
    SetInstance(this);
    // The unlocked count must be stored before the gate record is made from it: a store with 12
    // levels unlocked and no record starts with gate 11 opened.
    if (!PlayerPrefs::HasKey(PreferenceKeys::UnlockedLevels)) PlayerPrefs::SetInt(PreferenceKeys::UnlockedLevels, 1);
    if (!PlayerPrefs::HasKey(PreferenceKeys::OpenedLevelGate))
        PlayerPrefs::SetInt(PreferenceKeys::OpenedLevelGate, LevelGates::InitialOpenedGate(StoredUnlocked()));
    SetText(TimerText, "");
    SetText(StopsText, "");
    SetCoinAndStarData();
    UnlockVisibility(PlayableLevels());
}

void LevelSelectionHandler::Start() {
    GlobalVariables::mCurrentScene = eCURRENT_SCENE::LevelSelection;
    SetInstance(this);
    StarsCount();
    // Noted now and used by CallAnimAfterDelay, which then opens the gate pop-up in place of the
    // level page.
    isShowUnlockUsingStarsPopUp = LevelGates::GateWaiting(StoredUnlocked(), GameManager::OpenedLevelGate());
    Invoke("CallAnimAfterDelay", 0.1f, [this] { CallAnimAfterDelay(); });
    const int playable = PlayableLevels();
    SetUnlockedLevelCount(playable);
    // The newest open level pulses.
    if (playable >= 1 && playable <= static_cast<int>(LevelsButton.size()))
        if (tl::GameObject* newest = LevelsButton[static_cast<std::size_t>(playable - 1)].get())
            tl::Tween::Scale(newest, glm::vec3(1.12f), 0.6f).setLoopPingPong();
    // The inner max keeps clamp's upper bound at 1 or more when there are no buttons; keyLevel_ is
    // then 1 with nothing behind it, hence the size test below.
    keyLevel_ = std::clamp(GlobalVariables::iCurrentLevel, 1, std::max(1, static_cast<int>(LevelsButton.size())));
    if (cameraScr && keyLevel_ <= static_cast<int>(LevelsButton.size()) && LevelsButton[static_cast<std::size_t>(keyLevel_ - 1)])
        cameraScr->ScrollTo(LevelsButton[static_cast<std::size_t>(keyLevel_ - 1)]->transform().position().x);
}

void LevelSelectionHandler::Update() {
    // Tap goes first: when it starts a page change, mPopUpState is None and Keys ignores the
    // keyboard for the same frame.
    Tap();
    Keys();
}

void LevelSelectionHandler::CallAnimAfterDelay() {
    mPopUpState = e_POPUP_STATE::None;
    if (isShowUnlockUsingStarsPopUp) {
        isShowUnlockUsingStarsPopUp = false;
        OpenGatePopUp();
        return;
    }
    // The page shows at once but takes clicks only after kPageDelay, when ChangeState copies
    // state.
    state = e_POPUP_STATE::Levels;
    Show(LevelPageUI, true);
    Invoke("ChangeState", kPageDelay, [this] { ChangeState(); });
}

// Takes whatever state holds when the delay ends, so the next page must be in state by then.
void LevelSelectionHandler::ChangeState() { mPopUpState = state; }

void LevelSelectionHandler::SetCoinAndStarData() {
    SetText(CoinsText, std::to_string(PlayerPrefs::GetInt(PreferenceKeys::Coins, 0)));
    SetText(StarsText, std::to_string(PlayerPrefs::GetInt(PreferenceKeys::TotalStars, 0)));
}

void LevelSelectionHandler::UnlockVisibility(int totalUnlocked) {
    // Markers of gates already behind the player go, in order, up to the first one ahead.
    for (std::size_t i = 0; i < UnlockLevels.size() && i < LevelGates::kGateLevels.size(); ++i) {
        // Marker i belongs to gate i. With 10 playable the marker of gate 6 goes and the loop
        // stops at gate 11; nothing here shows a marker again.
        if (totalUnlocked < LevelGates::kGateLevels[i]) break;
        Show(UnlockLevels[i], false);
    }
}

// Repaints the buttons for a playable count: those up to it are open, the rest show a lock. It
// runs from Start and again after a gate opens, so it sets the marks both on and off and does not
// rely on the earlier look.
void LevelSelectionHandler::SetUnlockedLevelCount(int totalUnlocked) {
    for (std::size_t i = 0; i < LevelsButton.size(); ++i) {
        tl::GameObject* button = LevelsButton[i].get();
        if (!button) continue;
        const int level = static_cast<int>(i) + 1;
        const bool open = level <= totalUnlocked;
        const int stars = open ? PlayerPrefs::GetInt(GlobalVariables::LevelKey(PreferenceKeys::ShownStarsInLevelPrefix, level), 0) : 0;
        // Exactly one mark shows: the one, two or three stars of the level's best run.
        for (int mark = 1; mark <= 3; ++mark)
            if (tl::Transform* star = button->transform().Find("Stars" + std::to_string(mark)))
                star->gameObject()->SetActive(stars == mark);
        const auto* details = button->GetComponent<LevelDetailsInLevelSelection>();
        // A button without details counts as not available.
        const bool available = details && details->available;
        if (tl::Transform* lock = button->transform().Find("Lock")) lock->gameObject()->SetActive(!open);
        // Shown on open levels alone, so a button never carries the lock and this mark together.
        if (tl::Transform* soon = button->transform().Find("ComingSoon")) soon->gameObject()->SetActive(open && !available);
    }
    StarsCount();
    UnlockVisibility(totalUnlocked);
    PlaceHighlight();
}

// Adds up the stars of the single levels and stores the sum as TotalStars, so the total can be
// rebuilt at any time. Whoever compares TotalStars with a gate's price relies on this having run;
// OpenGatePopUp calls it first.
void LevelSelectionHandler::StarsCount() {
    int sum = 0;
    for (int n = 1; n <= GlobalVariables::iTotalLevels; ++n)
        sum += PlayerPrefs::GetInt(GlobalVariables::StarsKeyForLevel(n), 0);
    PlayerPrefs::SetInt(PreferenceKeys::TotalStars, sum);
    SetCoinAndStarData();
}

void LevelSelectionHandler::PlaceHighlight() {
    if (GlobalVariables::iCurrentLevel <= 0) GlobalVariables::iCurrentLevel = 1;
    // On the level page the mark follows the keyboard; during a page change or a pop-up it stays
    // on the current level.
    const int level = mPopUpState == e_POPUP_STATE::Levels ? keyLevel_ : GlobalVariables::iCurrentLevel;
    if (!AnimationObj || level < 1 || level > static_cast<int>(LevelsButton.size())) return;
    if (tl::GameObject* button = LevelsButton[static_cast<std::size_t>(level - 1)].get())
        AnimationObj->transform().SetPosition(button->transform().position() + glm::vec3(-0.04f, -1.1f, -0.3f));
}

void LevelSelectionHandler::OnButtonClick(const std::string& str) {
    // Every name the page takes clicks; while pages change nothing does.
    if (mPopUpState != e_POPUP_STATE::None) MenuClickSound::Play();
    switch (mPopUpState) {
        case e_POPUP_STATE::Levels:
            // Must come before the test for "Level", which "UnlockLevel6" also contains.
            if (str.rfind("UnlockLevel", 0) == 0) {
                // Just one gate can be opened at a time, the one right after the last playable
                // level; a click on a gate further on gets the message.
                const auto gate = LevelGates::GateAfter(PlayableLevels(), GameManager::OpenedLevelGate());
                if (gate && str == "UnlockLevel" + std::to_string(gate->opensLevel)) OpenGatePopUp();
                else Say(LanguageHandler::GetCurrentLanguageText("Finish the levels before this gate first"));
            } else if (str == "Back") {
                Back();
            } else if (str == "Shop" || str == "MoreGames") {
                tl::Log::Info(str);
            } else if (str.find("Level") != std::string::npos) {
                // A name without a number gives 0, which ChooseLevel drops without a message.
                ChooseLevel(LevelNumberOf(str));
            }
            break;
        case e_POPUP_STATE::LevelDetails:
            if (str == "Close") ClosePopUp();
            else if (str == "Play" || str == "Buy5False") PlayLevel();
            break;
        case e_POPUP_STATE::UnlockUsingStarsPopUp:
            if (str == "Cancel_star") CloseGatePopUp();
            else if (str == "UnlockUsingStars") UnlockGate(false);
            else if (str == "UnlockUsingCoins") UnlockGate(true);
            break;
        default:
            break;  // pages are changing
    }
}

void LevelSelectionHandler::ChooseLevel(int level) {
    if (level < 1 || level > GlobalVariables::iTotalLevels || level > static_cast<int>(LevelsButton.size())) {
        if (level != 0) tl::Log::Line("Level ", level, " is not a level of the career");
        return;
    }
    if (level > PlayableLevels()) {
        Say(LanguageHandler::Format("Level {0} is locked", {std::to_string(level)}));
        return;
    }
    const auto* details = LevelsButton[static_cast<std::size_t>(level - 1)]
                              ? LevelsButton[static_cast<std::size_t>(level - 1)]->GetComponent<LevelDetailsInLevelSelection>()
                              : nullptr;
    // Both are needed: the button's details must allow the level and its scene must exist.
    if (!details || !details->available || !tl::SceneManager::Has(GlobalVariables::LevelSceneName(level))) {
        Say(LanguageHandler::Format("Level {0} is coming soon", {std::to_string(level)}));
        return;
    }
    tl::Log::Line("OnLevelClick", level);
    GlobalVariables::iCurrentLevel = level;
    // Kept equal to iCurrentLevel, so the highlight stays put whichever of the two PlaceHighlight
    // uses.
    keyLevel_ = level;
    chosenLevel = level;
    mPopUpState = e_POPUP_STATE::None;
    PlaceHighlight();
    Invoke("ShowPopUp", kPageDelay, [this, level] { ShowPopUp(level); });
}

// The level's own picture wins; without one the theme table picks, and an index beyond
// ThemeTextures gives an empty name.
std::string LevelSelectionHandler::ThemePictureFor(int level) const {
    if (level >= 1 && level <= static_cast<int>(LevelsButton.size()))
        if (const tl::GameObject* button = LevelsButton[static_cast<std::size_t>(level - 1)].get())
            if (const auto* details = button->GetComponent<LevelDetailsInLevelSelection>(); details && !details->themePicture.empty())
                return details->themePicture;
    const auto index = static_cast<std::size_t>(SetThemeBasedOnLevels(level));
    return index < ThemeTextures.size() ? ThemeTextures[index] : std::string();
}

// A filled entry in TrainTextures comes first, then the trainPicture callback, then an empty name.
std::string LevelSelectionHandler::TrainPictureFor(int train) const {
    if (train >= 0 && static_cast<std::size_t>(train) < TrainTextures.size() && !TrainTextures[static_cast<std::size_t>(train)].empty())
        return TrainTextures[static_cast<std::size_t>(train)];
    return trainPicture ? trainPicture(train) : std::string();
}

void LevelSelectionHandler::ShowPopUp(int level) {
    mPopUpState = e_POPUP_STATE::None;
    Show(LevelPageUI, false);
    tl::GameObject* button = LevelsButton[static_cast<std::size_t>(level - 1)].get();
    if (cameraScr && button) {
        const glm::vec3 p = button->transform().position();
        cameraScr->ChangeCameraToSelected(p.x, p.y);
    }
    SetText(LevelNo, LanguageHandler::Format("LevelNo {0}", {std::to_string(level)}));
    const int train = GlobalVariables::i_CurrentTrainSelected;
    if (TrainSelected) TrainSelected->sprite = TrainPictureFor(train);
    if (train >= 0 && static_cast<std::size_t>(train) < trainTitles.size()) SetText(TrainName, LanguageHandler::GetCurrentLanguageText(trainTitles[static_cast<std::size_t>(train)]));
    if (ThemeSelected) ThemeSelected->sprite = ThemePictureFor(level);
    // Counted from the click on a level, ShowPopUp runs at 0.5 seconds, the details show at 1.0
    // and take clicks from 1.5.
    Invoke("ShowDetails", kPageDelay, [this, level] {
        if (const auto* details = LevelsButton[static_cast<std::size_t>(level - 1)]
                                      ? LevelsButton[static_cast<std::size_t>(level - 1)]->GetComponent<LevelDetailsInLevelSelection>()
                                      : nullptr) {
            SetText(StopsText, std::to_string(details->mi_StopsCount));
            SetText(TimerText, FormatTime(details->mi_TimerCountinSec));
        }
        state = e_POPUP_STATE::LevelDetails;
        Show(LevelDetailsPopUp, true);
        Invoke("ChangeState", kPageDelay, [this] { ChangeState(); });
    });
}

void LevelSelectionHandler::ClosePopUp() {
    if (cameraScr) cameraScr->ChangeCameraToNormalMode();
    SetText(StopsText, "");
    SetText(TimerText, "");
    mPopUpState = e_POPUP_STATE::None;
    // With 0 here PlayLevel refuses until another level is chosen.
    chosenLevel = 0;
    Show(LevelDetailsPopUp, false);
    Invoke("ShowLevels", kPageDelay, [this] {
        state = e_POPUP_STATE::Levels;
        Show(LevelPageUI, true);
        Invoke("ChangeState", kPageDelay, [this] { ChangeState(); });
    });
}

void LevelSelectionHandler::PlayLevel() {
    const int level = chosenLevel;
    // The details are only ever open for a level that may be played; check again all the
    // same, so that nothing written from outside can start a locked level.
    if (level < 1 || level > PlayableLevels() || !tl::SceneManager::Has(GlobalVariables::LevelSceneName(level))) {
        tl::Log::Line("Level ", level, " cannot be started");
        return;
    }
    mPopUpState = e_POPUP_STATE::None;
    if (cameraScr) cameraScr->FadeToLoading();
    PlayerPrefs::SetInt(PreferenceKeys::CurrentLevel, level);
    GlobalVariables::iCurrentLevel = level;
    const std::string scene = GlobalVariables::LevelSceneName(level);
    tl::Log::Info(scene);
    LoadThroughLoadingPage(scene);
}

void LevelSelectionHandler::Back() {
    mPopUpState = e_POPUP_STATE::None;
    if (cameraScr) cameraScr->FadeToLoading();
    Invoke("Back", kPageDelay, [] { LoadThroughLoadingPage("TrainSelectionPage"); });
}

void LevelSelectionHandler::OpenGatePopUp() {
    StarsCount();
    const auto gate = LevelGates::GateAfter(PlayableLevels(), GameManager::OpenedLevelGate());
    // No gate to open: the level page comes back, as mPopUpState may be None here and would
    // otherwise stay so.
    if (!gate) {
        state = e_POPUP_STATE::Levels;
        Show(LevelPageUI, true);
        Invoke("ChangeState", kPageDelay, [this] { ChangeState(); });
        return;
    }
    // Remembers whose price is on display; UnlockGate acts on this gate alone.
    shownGate = gate->opensLevel;
    auto neededAndHeld = [](int needed, int held) {
        return LanguageHandler::Format("Needed: {0}", {std::to_string(needed)}) + "\n" +
               LanguageHandler::Format("You have: {0}", {std::to_string(held)});
    };
    SetText(StarReqText, neededAndHeld(gate->requiredStars, PlayerPrefs::GetInt(PreferenceKeys::TotalStars, 0)));
    SetText(CoinReqText, neededAndHeld(gate->requiredCoins, PlayerPrefs::GetInt(PreferenceKeys::Coins, 0)));
    mPopUpState = e_POPUP_STATE::None;
    // Forgets an earlier failed purchase, which would send CloseGatePopUp to the coin page.
    openCoinPageOnUnlock = false;
    Show(LevelPageUI, false);
    Show(LevelDetailsPopUp, false);
    Show(UnlockUsingStarsPopUp, true);
    state = e_POPUP_STATE::UnlockUsingStarsPopUp;
    Invoke("ChangeState", kPageDelay, [this] { ChangeState(); });
}

void LevelSelectionHandler::CloseGatePopUp() {
    mPopUpState = e_POPUP_STATE::None;
    Show(UnlockUsingStarsPopUp, false);
    shownGate = 0;
    // Set by UnlockGate when a coin purchase fails; the screen is then left for GameUI and the
    // level page does not return.
    if (openCoinPageOnUnlock) {
        // Short of coins: the store's coin page is where more come from.
        Invoke("OpenCoinPage", kPageDelay, [] {
            GlobalVariables::iMenuEnableIndex = 2;
            if (GameManager* gm = GameManager::Instance()) gm->RequestToLoadNextScene(0.0f, "GameUI", "GameUI");
            else tl::SceneManager::LoadScene("GameUI");
        });
        return;
    }
    Invoke("ShowLevels", kPageDelay, [this] {
        state = e_POPUP_STATE::Levels;
        Show(LevelPageUI, true);
        Invoke("ChangeState", kPageDelay, [this] { ChangeState(); });
    });
}

void LevelSelectionHandler::UnlockGate(bool withCoins) {
    // Worked out again at the press; if it no longer matches the gate shown, nothing is paid and
    // the pop-up closes.
    const auto gate = LevelGates::GateAfter(PlayableLevels(), GameManager::OpenedLevelGate());
    GameManager* gm = GameManager::Instance();
    if (!gate || !gm || gate->opensLevel != shownGate) {
        CloseGatePopUp();
        return;
    }
    bool opened = false;
    if (withCoins) {
        // A false answer is taken as too few coins and leads on to the coin page.
        opened = gm->RequestToBuyLevelGate(gate->opensLevel, gate->requiredCoins);
        if (!opened) {
            tl::Log::Line("Not enough coins for the gate to level ", gate->opensLevel);
            openCoinPageOnUnlock = true;
            CloseGatePopUp();
            return;
        }
    } else {
        // The price in stars is checked here because OpenLevelGate is given just the level. The
        // pop-up stays open, so the player can pay with coins instead.
        if (PlayerPrefs::GetInt(PreferenceKeys::TotalStars, 0) < gate->requiredStars) {
            Say(LanguageHandler::GetCurrentLanguageText("Not enough stars yet"));
            return;
        }
        opened = gm->OpenLevelGate(gate->opensLevel);
    }
    if (!opened) return;
    tl::Log::Line("Opened the gate to level ", gate->opensLevel, withCoins ? " with coins" : " with stars");
    GlobalVariables::iNextLevelToUnlock = gate->opensLevel;
    CloseGatePopUp();
    // The gate is open by now, so the count has grown: with 6 unlocked and gate 6 just opened it
    // goes from 5 to 6.
    SetUnlockedLevelCount(PlayableLevels());
    SetCoinAndStarData();
}

void LevelSelectionHandler::Say(const std::string& message) {
    tl::Log::Info(message);
    SetText(Message, message);
    Show(MessageBox, true);
    // Drops the timer of an earlier message, which would hide this one before its 2 seconds are
    // up.
    CancelInvoke("HideMessage");
    Invoke("HideMessage", 2.0f, [this] { Show(MessageBox, false); });
}

void LevelSelectionHandler::Tap() {
    // While the details show, a tap on the strip behind them does nothing.
    if (mPopUpState == e_POPUP_STATE::LevelDetails || !Input::GetMouseButtonDown(0)) return;
    const glm::vec2 pointer = Input::mousePosition();
    // A tap on the interface is the interface's.
    if (tl::EventSystem::Raycast(pointer)) return;
    const tl::Camera* camera = tl::Camera::main();
    if (!camera) return;
    glm::vec3 origin, direction;
    camera->ScreenPointToRay(pointer, origin, direction);
    tl::RaycastHit hit;
    if (!tl::Physics::Raycast(origin, direction, hit, 1000.0f) || !hit.gameObject()) return;
    currentLevelName = hit.gameObject()->name;
    tl::Log::Info(currentLevelName);
    if (currentLevelName.find("Level") != std::string::npos) OnButtonClick(currentLevelName);
}

void LevelSelectionHandler::Keys() {
    const int count = static_cast<int>(LevelsButton.size());
    switch (mPopUpState) {
        case e_POPUP_STATE::Levels:
            if (count > 0 && (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::RightArrow))) {
                // Right wins when both arrows go down in one frame, and the ends hold instead of
                // wrapping round.
                keyLevel_ = std::clamp(keyLevel_ + (Input::GetKeyDown(KeyCode::RightArrow) ? 1 : -1), 1, count);
                PlaceHighlight();
                if (cameraScr && LevelsButton[static_cast<std::size_t>(keyLevel_ - 1)])
                    cameraScr->ScrollTo(LevelsButton[static_cast<std::size_t>(keyLevel_ - 1)]->transform().position().x);
            } else if (Input::GetKeyDown(KeyCode::Return)) {
                // Goes by name like a tap, so the lock and availability tests in ChooseLevel apply
                // to the keyboard too.
                OnButtonClick("Level" + std::to_string(keyLevel_));
            } else if (Input::BackKeyDown()) {
                OnButtonClick("Back");
            }
            break;
        case e_POPUP_STATE::LevelDetails:
            if (Input::GetKeyDown(KeyCode::Return)) OnButtonClick("Play");
            else if (Input::BackKeyDown()) OnButtonClick("Close");
            break;
        case e_POPUP_STATE::UnlockUsingStarsPopUp:
            if (Input::GetKeyDown(KeyCode::Return)) OnButtonClick("UnlockUsingStars");
            else if (Input::BackKeyDown()) OnButtonClick("Cancel_star");
            break;
        default:
            break;
    }
}
