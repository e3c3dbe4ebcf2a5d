#include <string>
#include <vector>

#include "localization/LanguageHandler.h"
#include "scenes/InterfaceParts.h"
#include "scenes/levels/LevelButtons.h"
#include "scenes/levels/LevelSceneBuilder.h"
#include "level/DoubleReward.h"
#include "level/CatchTrainHandler.h"
#include "level/GamePlayManager.h"
#include "level/GameTimerHandler.h"
#include "level/InstructionHandler.h"
#include "level/LevelEnabler.h"
#include "widgets/ButtonAnims.h"
#include "widgets/DeviceResolution.h"
#include "widgets/MoveUIBase.h"
#include "widgets/UIButtonClickAnimation.h"
#include "localization/UITextObserver.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "level/HornCheckScript.h"
#include "train/PointerHandler.h"
#include "level/TrainBreakScript.h"
#include "train/TrainDirectionChangeController.h"

// The level's interface: the head-up display, the driving controls, the door buttons, the
// tutorial panel and every pop-up, laid out on a 1920 x 1080 reference screen.

namespace tl {

namespace {

const glm::vec2 kReference{1920.0f, 1080.0f};

// One palette for the whole driving screen.
constexpr Color kPanel{0.07f, 0.09f, 0.13f, 0.72f};
constexpr Color kPopUpPanel{0.10f, 0.13f, 0.19f, 0.96f};
constexpr Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kButton{0.16f, 0.42f, 0.76f, 1.0f};
constexpr Color kGo{0.20f, 0.66f, 0.34f, 1.0f};
constexpr Color kStop{0.82f, 0.20f, 0.18f, 1.0f};
constexpr Color kAccent{0.98f, 0.72f, 0.18f, 1.0f};
constexpr Color kLabel = parts::kText;

using parts::kBottom;
using parts::kBottomLeft;
using parts::kBottomRight;
using parts::kRight;
using parts::kTop;
using parts::kTopLeft;
using parts::kTopRight;

using parts::Anchor;
using parts::Label;
using parts::Picture;


GameObject* NewCanvas(const std::string& name, int order, bool shown) {
    GameObject* c = UiFactory::CreateCanvas(name, order, kReference, 0.0f);
    c->AddComponent<DeviceResolution>();
    c->GetComponent<Canvas>()->SetEnabled(shown);
    return c;
}



GameObject* NewButton(const std::string& name, GameObject* parent, const std::string& label, glm::vec2 position,
                      glm::vec2 size, Color color = kButton) {
    GameObject* b = UiFactory::CreateButton(name, parent, label, position, size);
    b->GetComponent<Image>()->color = color;
    if (auto* text = b->transform().Find("Text")) {
        text->gameObject()->GetComponent<Text>()->color = kLabel;
        UITextObserver::BindWhereKey(text->gameObject(), label);
    }
    b->AddComponent<UIButtonClickAnimation>();
    LevelButtons::Bind(b);
    return b;
}

// A slider pushed up from the bottom (the factory lays sliders out left to right).
GameObject* VerticalSlider(const std::string& name, GameObject* parent, glm::vec2 size) {
    GameObject* g = UiFactory::CreateSlider(name, parent, {0, 0}, size);
    const float w = size.x;
    RectTransform::Of(g->transform().Find("Background")->gameObject())->Stretch(w * 0.3f, 0, w * 0.3f, 0);
    RectTransform::Of(g->transform().Find("Fill Area")->gameObject())->Stretch(w * 0.3f, w * 0.1f, w * 0.3f, w * 0.1f);
    RectTransform* fill = RectTransform::Of(g->transform().Find("Fill Area/Fill")->gameObject());
    fill->SetAnchors({0, 0}, {1, 0});
    fill->SetSizeDelta({0, 0});
    RectTransform::Of(g->transform().Find("Handle Slide Area")->gameObject())->Stretch(0, w * 0.3f, 0, w * 0.3f);
    RectTransform* handle = RectTransform::Of(g->transform().Find("Handle Slide Area/Handle")->gameObject());
    handle->SetAnchors({0, 0}, {1, 0});
    handle->SetSizeDelta({0, w * 0.6f});
    auto* slider = g->GetComponent<Slider>();
    slider->SetDirection(Slider::Direction::BottomToTop);
    slider->SetValueWithoutNotify(slider->value());
    return g;
}

// A pop-up: its own canvas (hidden until the level controller shows it) carrying the page
// group, a dimming layer behind the panel, and the panel, which drops in from above.
struct PopUp {
    GameObject* root;
    GameObject* panel;
};

PopUp NewPopUp(const std::string& name, int order, const std::string& title, glm::vec2 size, Color titleColor = kAccent) {
    GameObject* root = NewCanvas(name, order, false);
    GameObject* dim = UiFactory::CreatePanel("Dim", root);
    auto* dimImage = dim->GetComponent<Image>();
    dimImage->color = kDim;
    dimImage->SetEnabled(false);
    auto* anims = root->AddComponent<ButtonAnims>();
    anims->blackScreen = true;
    anims->_blackTexture = dim;

    GameObject* panel = UiFactory::CreateImage("Panel", root, {0, 0}, size);
    panel->GetComponent<Image>()->color = kPopUpPanel;
    auto* slide = panel->AddComponent<MoveUIBase>();
    slide->yDir = true;
    slide->up = true;
    slide->addValue = 1400;
    slide->time = 0.45f;
    slide->effectType = Ease::OutBack;
    Label("Title", panel, title, {0, size.y / 2.0f - 70.0f}, {size.x - 80.0f, 90}, 60, titleColor);
    return {root, panel};
}

}  // namespace

void LevelSceneBuilder::BuildInterface() {
    BuildHud();
    BuildDrivingControls();
    BuildDoorButtons();
    BuildTutorialPanel();
    BuildPopUps();
}

void LevelSceneBuilder::BuildHud() {
    GameObject* hud = NewCanvas("HUD-Display", 1, false);

    GameObject* speed = UiFactory::CreateImage("SpeedPanel", hud, {0, 0}, {360, 170});
    speed->GetComponent<Image>()->color = kPanel;
    speed->GetComponent<Image>()->raycastTarget = false;
    Anchor(speed, kTopLeft, {200, -105});
    Label("SpeedText", speed, "0", {-60, 12}, {200, 110}, 84);
    Label("SpeedUnit", speed, "km/h", {-60, -56}, {200, 40}, 28, kLabel.WithAlpha(0.7f));
    Picture("SpeedLimitSign", speed, {105, 0}, {120, 120}, kStop);
    Picture("SpeedLimitFace", speed, {105, 0}, {96, 96}, Color::white());
    Label("MaxSpeedText", speed, "0", {105, 0}, {96, 96}, 46, Color(0.1f, 0.1f, 0.1f));

    GameObject* timer = UiFactory::CreateImage("TimerPanel", hud, {0, 0}, {280, 96});
    timer->GetComponent<Image>()->color = kPanel;
    timer->GetComponent<Image>()->raycastTarget = false;
    Anchor(timer, kTop, {0, -64});
    auto* timerText = Label("TimerText", timer, "00:00", {0, 0}, {260, 90}, 60);
    auto* clock = timerText->gameObject()->AddComponent<GameTimerHandler>();
    clock->BaseColor = kLabel;
    clock->AlertColor = kStop;

    GameObject* xp = UiFactory::CreateImage("XPPanel", hud, {0, 0}, {380, 150});
    xp->GetComponent<Image>()->color = kPanel;
    xp->GetComponent<Image>()->raycastTarget = false;
    Anchor(xp, kTopRight, {-210, -90});
    Label("XPLabel", xp, "XP", {-120, 30}, {100, 60}, 36, kAccent);
    Label("XPGained", xp, "0", {50, 30}, {220, 70}, 52);
    // Faint until the XP reach each star's threshold; the level controller lights them.
    for (int k = 0; k < 3; ++k)
        Picture("Star" + std::to_string(k + 1), xp, {-90.0f + 90.0f * static_cast<float>(k), -38}, {64, 64},
                kAccent.WithAlpha(0.3f));

    // The progress bar: the train's marker climbs it as the train gets along the line, past
    // a tick for every station.
    GameObject* bar = UiFactory::CreateImage("ProgressBar", hud, {0, 0}, {18, 560});
    bar->GetComponent<Image>()->color = kLabel.WithAlpha(0.45f);
    bar->GetComponent<Image>()->raycastTarget = false;
    // At the very edge, clear of the camera and light buttons and the throttle beside it.
    Anchor(bar, kRight, {-40, 60});
    const float travel = 560.0f;
    const float startZ = line_.Place(level_.startAt, 0.0f).z;
    const float finishZ = finishPoint_ ? finishPoint_->transform().position().z : startZ + 1.0f;
    for (std::size_t i = 1; i < level_.stations.size(); ++i) {
        const float z = line_.Place(level_.stations[i].at, 0.0f).z;
        const float t = std::abs(finishZ - startZ) > 1e-3f ? std::clamp((z - startZ) / (finishZ - startZ), 0.0f, 1.0f) : 1.0f;
        Picture("StationMark_" + std::to_string(i), bar, {0, -travel / 2.0f + t * travel}, {40, 8}, kAccent);
    }
    auto* player = Picture("PlayerPointer", bar, {0, -travel / 2.0f}, {46, 46}, kGo);
    auto* opponent = Picture("OpponentPointer", bar, {0, -travel / 2.0f}, {40, 40}, kStop);
    opponent->SetEnabled(false);  // only the race shows it
    auto* pointer = bar->AddComponent<PointerHandler>();
    pointer->_pointerPlayer = player;
    pointer->_pointerOpponent = opponent;
    pointer->pointerToTravel = travel;
    pointer->finalPosition = finishPoint_;

    Label("WarningText", hud, "", {0, 200}, {1300, 110}, 64);

    // Over the speed limit: a banner with the limit and what it costs, in the top row beside
    // the speedometer, where it hides neither the line ahead nor a control or a hint's hand.
    auto* tooFast = Picture("SpeedWarning", hud, {0, 0}, {410, 100}, kStop.WithAlpha(0.9f));
    Anchor(tooFast->gameObject(), kTopLeft, {600, -66});
    gamePlay_->screen._SpeedWarningText = Label("SpeedWarningText", tooFast->gameObject(), "", {0, 16}, {400, 54}, 36);
    Label("SpeedWarningWhy", tooFast->gameObject(), "No XP above the limit", {0, -28}, {400, 36}, 24,
          kLabel.WithAlpha(0.85f));
    gamePlay_->screen._SpeedWarning = tooFast->gameObject();
    tooFast->gameObject()->SetActive(false);
    Label("CrashResetAlert", hud, "Backing away from the crash...", {0, 110}, {1100, 70}, 40, kAccent);
}

void LevelSceneBuilder::BuildDrivingControls() {
    GameObject* controls = NewCanvas("GamePlayUICanvas", 2, false);

    GameObject* throttle = VerticalSlider("Accelerometer", controls, {110, 520});
    auto* slider = throttle->GetComponent<Slider>();
    slider->SetMinValue(0.0f);
    slider->SetMaxValue(1.0f);
    slider->SetValueWithoutNotify(0.0f);
    Anchor(throttle, kBottomRight, {-160, 360});
    Label("AccelerometerLabel", throttle, "POWER", {0, -300}, {200, 50}, 30);

    GameObject* brake = NewButton("Halt", controls, "BRAKE", {0, 0}, {210, 210}, kStop);
    Anchor(brake, kBottomLeft, {160, 160});
    brake->AddComponent<TrainBreakScript>();
    GameObject* reverse = NewButton("Reverse", controls, "F / R", {0, 0}, {170, 110});
    Anchor(reverse, kBottomLeft, {160, 390});
    auto* direction = reverse->AddComponent<TrainBreakScript>();
    direction->isReverse = true;
    direction->ReverseButtons = {"ui/direction_backward", "ui/direction_forward"};
    // "R" beside the speedometer while the train runs backwards.
    GameObject* backwards = UiFactory::CreateText("ReverseIndication", controls, "R", {0, 0}, {90, 90}, 64);
    backwards->GetComponent<Text>()->color = kAccent;
    backwards->GetComponent<Text>()->raycastTarget = false;
    Anchor(backwards, kTopLeft, {420, -105});
    backwards->SetActive(false);
    direction->reverseIndication = backwards;
    // Backs the train away for a while (the reverse run), above the forward / reverse switch.
    Anchor(NewButton("ReverseBtn", controls, "BACK UP", {0, 0}, {170, 100}), kBottomLeft, {160, 530});
    GameObject* horn = NewButton("Horn", controls, "HORN", {0, 0}, {180, 180}, kAccent);
    horn->AddComponent<HornCheckScript>();
    Anchor(horn, kBottomRight, {-340, 140});

    GameObject* switcher = UiFactory::CreateSlider("DirectionChangeSlider", controls, {0, 0}, {560, 80});
    auto* switchSlider = switcher->GetComponent<Slider>();
    switchSlider->SetMinValue(-1.0f);
    switchSlider->SetMaxValue(1.0f);
    switchSlider->SetValueWithoutNotify(0.0f);
    switcher->AddComponent<TrainDirectionChangeController>();
    Anchor(switcher, kBottom, {0, 110});
    Label("SwitchLeft", switcher, "< LEFT", {-190, 70}, {200, 50}, 30);
    Label("SwitchRight", switcher, "RIGHT >", {190, 70}, {200, 50}, 30);

    Anchor(NewButton("CameraButton", controls, "CAM", {0, 0}, {150, 110}), kTopRight, {-150, -250});
    Anchor(NewButton("Light", controls, "LIGHTS", {0, 0}, {150, 110}), kTopRight, {-150, -380});
    // Beside the clock, clear of the speedometer and of the hand pointing at it.
    Anchor(NewButton("PauseButton", controls, "II", {0, 0}, {110, 96}), kTop, {215, -64});
}

void LevelSceneBuilder::BuildDoorButtons() {
    GameObject* doors = NewCanvas("Catch-LeaveTrain", 3, false);
    Anchor(NewButton("DoorOpen", doors, "OPEN DOORS", {0, 0}, {360, 120}, kGo), kBottom, {-220, 300});
    GameObject* open = doors->transform().Find("DoorOpen")->gameObject();
    GameObject* close = NewButton("DoorClose", doors, "CLOSE DOORS", {0, 0}, {360, 120}, kStop);
    Anchor(close, kBottom, {220, 300});
    close->SetActive(false);  // offered once the doors have been open a while
    auto* boarding = doors->AddComponent<CatchTrainHandler>();
    boarding->btnDoor = {open, close};
    // Its first tick boards the passengers and sets off by itself; a level started with the
    // door buttons keeps it from ticking.
    boarding->SetEnabled(level_.boarding == LevelFile::Boarding::Automatic);
}

void LevelSceneBuilder::BuildTutorialPanel() {
    GameObject* tutorial = NewCanvas("TutorialUICanvas", 4, true);
    // A see-through cover that shows with the panel. Fully clear, so the painter skips it (a
    // screen-sized blend is dear on software renderers), and it takes no touches: the step's
    // own control has to stay within the player's reach.
    auto* cover = UiFactory::CreatePanel("InsCover", tutorial)->GetComponent<Image>();
    cover->color = Color(0, 0, 0, 0);
    cover->raycastTarget = false;
    cover->SetEnabled(false);
    // Just below the middle of the screen, clear of the controls along the edges and of the
    // hand pointing at them.
    auto* bg = Picture("InsBG", tutorial, {0, -120}, {1000, 230}, kPopUpPanel);
    bg->SetEnabled(false);
    Label("InstructionText", bg->gameObject(), "", {0, 25}, {960, 140}, 38);
    GameObject* ok = NewButton("InsOkButton", bg->gameObject(), "OK", {0, -75}, {200, 70}, kGo);
    ok->GetComponent<Image>()->SetEnabled(false);
    // Its label stays out of sight with it until a hint shows the panel.
    if (Text* label = ok->GetComponentInChildren<Text>(true)) label->SetEnabled(false);
    // The pointing hand waits off screen until a hint places it. Its places, from the step's
    // corner of the screen: the tip of the hand (its lower edge, or its upper edge along the
    // top where it turns over) just short of the control. The brake and the horn sit in the
    // corners opposite their steps' corners, a screen's width away.
    GameObject* handObject = Picture("InsHand", tutorial, {0, -2000}, {140, 140}, Color::white())->gameObject();
    auto* hand = handObject->AddComponent<InstructionHandler>();
    hand->_transpTexture = cover;
    const float width = kReference.x;
    hand->NoInstructionPos = {0, -2000, 0};
    hand->SpeedIndicatorPos = {250, -262, 0};        // under the speedometer, between speed and limit
    hand->TimePos = {width / 2.0f, -184, 0};         // under the clock
    hand->KMPos = {width - 300, -240, 0};            // under the distance and stars, left of the camera button
    hand->CameraPos = {-110, -377, 0};               // under the camera button
    hand->AcclerationPos = {-120, 330, 0};           // on the throttle, sliding down to its foot and back
    hand->SpeedLimitPos = {-120, 500, 0};            // on the throttle: the speed is kept with it
    hand->BreakPos = {250 - width, 337, 0};          // over the brake's right shoulder
    hand->HornPos = {width - 340, 302, 0};           // over the horn
    hand->ChangeDirectionPos = {140, 222, 0};        // over the switch slider, right of its centre
    hand->ReversePos = {160, 517, 0};                // over the forward / reverse button
    // Each step's control, and the side the hand takes: it is placed from the control's own
    // rectangle, so it lands on it on any screen from 4:3 to 21:9, and it never lies over a
    // neighbouring control (the lights under the camera button, the pause button).
    using Side = InstructionHandler::HandSide;
    using I = e_INSTRUCTION_STATE;
    hand->handTargets = {
        {I::CameraButton, {"CameraButton", Side::LeftOf}},   {I::TimeForLevels, {"TimerPanel", Side::Below}},
        {I::SpeedLimit, {"SpeedLimitSign", Side::Below}},    {I::Speed, {"SpeedPanel", Side::Below}},
        {I::XpPoints, {"XPPanel", Side::LeftOf}},            {I::Accelration, {"Accelerometer", Side::OnFoot}},
        {I::Break, {"Halt", Side::RightOf}},                 {I::Horn, {"Horn", Side::Above}},
        {I::ChangeDirection, {"DirectionChangeSlider", Side::Above}}, {I::Reverse, {"Reverse", Side::RightOf}},
    };
    hand->PanelPos = {0, -120};
    hand->LowPanelPos = {0, -255};

    // The tutorial-complete pop-up: its own group, dropping in when the tutorial ends.
    GameObject* done = NewCanvas("NewTutorialUI", 12, true);
    GameObject* dim = UiFactory::CreatePanel("Dim", done);
    dim->GetComponent<Image>()->color = kDim;
    dim->GetComponent<Image>()->SetEnabled(false);
    auto* anims = done->AddComponent<ButtonAnims>();
    anims->blackScreen = true;
    anims->_blackTexture = dim;
    GameObject* panel = UiFactory::CreateImage("Panel", done, {0, 0}, {900, 520});
    panel->GetComponent<Image>()->color = kPopUpPanel;
    auto* slide = panel->AddComponent<MoveUIBase>();
    slide->yDir = true;
    slide->up = true;
    slide->addValue = 1400;
    slide->time = 0.45f;
    slide->effectType = Ease::OutBack;
    Label("Title", panel, "WELL DONE!", {0, 170}, {800, 90}, 60, kAccent);
    Label("Message", panel, "You know how to drive. Now reach the station in time!", {0, 40}, {800, 140}, 38);
    NewButton("tutorialContinue", panel, "CONTINUE", {0, -160}, {320, 100}, kGo);
    gamePlay_->tutorial.NewTutorialUI = done;
}

void LevelSceneBuilder::BuildPopUps() {
    {
        PopUp p = NewPopUp("LevelComplete", 10, "LEVEL COMPLETE", {1100, 820}, kGo);
        // A race has a record number of its own that means nothing to the player.
        const std::string title = level_.race ? LanguageHandler::GetCurrentLanguageText("RACE")
                                              : LanguageHandler::Format("Level {0}", {std::to_string(level_.level.number)});
        Label("LC_LevleNo", p.panel, title, {0, 260}, {600, 60}, 42);
        for (int k = 0; k < 3; ++k) {
            const float x = -220.0f + 220.0f * static_cast<float>(k);
            // A faint place for each star, so that a star not earned reads as missing.
            Picture("LC_StarPlace" + std::to_string(k + 1), p.panel, {x, 150}, {150, 150}, kLabel.WithAlpha(0.12f));
            Picture("LC_Star" + std::to_string(k + 1), p.panel, {x, 150}, {150, 150}, kAccent);
            Label("LC_XP" + std::to_string(k + 1), p.panel, "", {x, 50}, {200, 50}, 30);
        }
        Label("LC_XPEarnedLabel", p.panel, "XP", {-200, -30}, {300, 60}, 36, kLabel.WithAlpha(0.7f));
        Label("LC_XPEarned", p.panel, "", {180, -30}, {360, 60}, 44);
        Label("LC_RewardEarnedLabel", p.panel, "Coins", {-200, -100}, {300, 60}, 36, kLabel.WithAlpha(0.7f));
        gamePlay_->scoring.txt_rewardEarned = Label("LC_RewardEarned", p.panel, "", {180, -100}, {360, 60}, 44, kAccent);
        NewButton("Home", p.panel, "HOME", {-330, -220}, {200, 90});
        NewButton("Retry", p.panel, "RETRY", {-110, -220}, {200, 90});
        NewButton("NextLevel", p.panel, "NEXT", {160, -220}, {300, 90}, kGo);
        auto* doubler = NewButton("DoubleReward", p.panel, "x2 COINS", {-330, -330}, {200, 80}, kAccent)->AddComponent<DoubleReward>();
        doubler->txt_rewadEarnd = gamePlay_->scoring.txt_rewardEarned;
        doubler->scoring = &gamePlay_->scoring;
        doubler->level = gamePlay_;
        NewButton("RewardVideo", p.panel, "+500", {-110, -330}, {200, 80}, kAccent);
        NewButton("Share", p.panel, "SHARE", {110, -330}, {200, 80});
        NewButton("Fshare", p.panel, "POST", {330, -330}, {200, 80});
        NewButton("MoreGames", p.panel, "MORE GAMES", {420, 330}, {220, 70});
        GameObject* invite = UiFactory::CreateImage("RateInvitation", p.panel, {0, 330}, {420, 70});
        invite->GetComponent<Image>()->color = kButton;
        Label("Text", invite, "Enjoying the ride? Rate us!", {0, 0}, {400, 60}, 28);
        invite->SetActive(false);
        gamePlay_->exits._rate_Obj = invite;
    }
    {
        PopUp p = NewPopUp("LevelFailed", 10, "LEVEL FAILED", {1000, 720}, kStop);
        auto* timesUp = Label("TimesUpText", p.panel, "TIME'S UP!", {0, 200}, {600, 70}, 48, kAccent);
        timesUp->SetEnabled(false);
        const char* rows[] = {"LF_Coins", "LF_Distance", "LF_TotalCoins"};
        const char* names[] = {"Coins earned", "XP", "Total coins"};
        for (int k = 0; k < 3; ++k) {
            const float y = 100.0f - 80.0f * static_cast<float>(k);
            Label(std::string(rows[k]) + "Label", p.panel, names[k], {-180, y}, {340, 60}, 36, kLabel.WithAlpha(0.7f));
            Label(rows[k], p.panel, "0", {180, y}, {340, 60}, 44, k == 1 ? kLabel : kAccent);
        }
        NewButton("Home", p.panel, "HOME", {-300, -220}, {220, 90});
        NewButton("Retry", p.panel, "RETRY", {-50, -220}, {240, 90}, kGo);
        NewButton("RewardVideo", p.panel, "+500", {220, -220}, {220, 90}, kAccent);
        NewButton("MoreGames", p.panel, "MORE GAMES", {0, -320}, {300, 70});
    }
    {
        PopUp p = NewPopUp("LevelCrashed", 11, "CRASHED!", {900, 560}, kStop);
        Label("Message", p.panel, "Watch a video to back away and drive on.", {0, 50}, {800, 120}, 38);
        NewButton("ReverseBtn", p.panel, "CONTINUE", {-170, -150}, {300, 100}, kGo);
        NewButton("CloseCrash", p.panel, "NO, THANKS", {170, -150}, {300, 100}, kStop);
    }
    {
        PopUp p = NewPopUp("PausePopUp", 10, "PAUSED", {800, 720});
        NewButton("Resume", p.panel, "RESUME", {0, 150}, {420, 100}, kGo);
        NewButton("Retry", p.panel, "RETRY", {0, 30}, {420, 100});
        NewButton("Home", p.panel, "HOME", {0, -90}, {420, 100});
        NewButton("Sound", p.panel, "SOUND", {-110, -220}, {200, 90});
        NewButton("MoreGames", p.panel, "MORE", {110, -220}, {200, 90});
    }
    {
        PopUp p = NewPopUp("ExitCanvas", 13, "LEAVE THE LEVEL?", {900, 560});
        NewButton("CloseExit", p.panel, "KEEP DRIVING", {-200, 20}, {340, 100}, kGo);
        NewButton("ShowFailRef", p.panel, "GIVE UP", {200, 20}, {340, 100}, kStop);
        NewButton("PlayOn", p.panel, "BACK", {-200, -120}, {340, 90});
        NewButton("Exit", p.panel, "QUIT GAME", {200, -120}, {340, 90});
    }
    {
        PopUp p = NewPopUp("RatePopUp", 12, "RATE US", {860, 520});
        Label("Message", p.panel, "Enjoying the ride? Tell others with a rating.", {0, 60}, {780, 120}, 36);
        NewButton("Rate", p.panel, "RATE", {-250, -130}, {220, 90}, kGo);
        NewButton("Later", p.panel, "LATER", {0, -130}, {220, 90});
        NewButton("Cancel", p.panel, "NO", {250, -130}, {220, 90}, kStop);
        gamePlay_->screen._RatePopUp = enabler_->_RatePopUp = p.root->GetComponent<ButtonAnims>();
    }
    {
        PopUp p = NewPopUp("SharePopUp", 12, "SHARE", {860, 480});
        Label("Message", p.panel, "Show your friends how far you got.", {0, 50}, {780, 100}, 36);
        NewButton("Share", p.panel, "SHARE", {-150, -120}, {260, 90}, kGo);
        NewButton("Cancel", p.panel, "CANCEL", {150, -120}, {260, 90}, kStop);
        gamePlay_->screen._SharePopUp = enabler_->_SharePopUp = p.root->GetComponent<ButtonAnims>();
    }
}

std::vector<std::string> LevelSceneBuilder::NamedObjects(int introViews) {
    std::vector<std::string> names{
        "LevelData", "Accelerometer", "DirectionChangeSlider", "WarningText", "SpeedText", "MaxSpeedText", "Sound",
        "LevelComplete", "LevelFailed", "LevelCrashed", "CrashResetAlert", "PausePopUp", "GamePlayUICanvas",
        "TutorialUICanvas", "HUD-Display", "Catch-LeaveTrain", "ExitCanvas", "XPGained", "Star1", "Star2", "Star3",
        "LC_Star1", "LC_Star2", "LC_Star3", "LC_XP1", "LC_XP2", "LC_XP3", "LC_XPEarned", "LC_RewardEarned",
        "LC_LevleNo", "LF_Coins", "LF_Distance", "LF_TotalCoins", "Snow", "Rain_Drop", "TimesUpText", "DoorOpen",
        "InstructionText", "InsBG", "InsOkButton", "NewTutorialUI", "RatePopUp", "SharePopUp", "TimerText",
        "ProgressBar", "TrainStartPoint", "TrainManager", "GamePlayManager", "LevelManager", "LevelEnabler"};
    for (int i = 1; i <= introViews; ++i) names.push_back("Pos" + std::to_string(i));
    return names;
}

const std::vector<std::string>& LevelSceneBuilder::ButtonNames() {
    static const std::vector<std::string> names{
        "Halt", "Reverse", "Horn", "CameraButton", "Light", "PauseButton", "DoorOpen", "DoorClose", "InsOkButton",
        "tutorialContinue", "Home", "Retry", "NextLevel", "DoubleReward", "RewardVideo", "Share", "Fshare", "MoreGames",
        "ReverseBtn", "CloseCrash", "Resume", "Sound", "CloseExit", "ShowFailRef", "PlayOn", "Exit", "Rate", "Later",
        "Cancel"};
    return names;
}

}  // namespace tl
