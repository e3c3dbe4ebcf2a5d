#include "level/LevelControllerInspectorPaths.h"

#include <array>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "level/GamePlayManager.h"
#include "level/LevelData.h"
#include "widgets/ButtonAnims.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Inspector.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "train/TrainBreakScript.h"
#include "train/TrainMovementScript.h"
#include "world/TrainCollisionHandler.h"
#include "world/TriggerPropertiesForTrain.h"

namespace {

using nlohmann::json;
using tl::Inspector;

json Encode(const std::string& s) { return s; }

json Encode(const tl::GameObject* g) {
    if (!g) return nullptr;
    json out{{"name", g->name}, {"active", g->activeInHierarchy()}};
    if (const auto* canvas = g->GetComponent<tl::Canvas>()) out["visible"] = canvas->enabled();
    return out;
}

json Encode(const tl::Component* c) {
    if (!c) return nullptr;
    json out = Encode(c->gameObject());
    out["enabled"] = c->enabled();
    if (const auto* text = dynamic_cast<const tl::Text*>(c)) out["text"] = text->text;
    if (const auto* slider = dynamic_cast<const tl::Slider*>(c)) out["value"] = slider->value();
    if (const auto* image = dynamic_cast<const tl::Image*>(c)) out["sprite"] = image->sprite;
    return out;
}

template <class T>
json Encode(const tl::Ref<T>& ref) {
    return Encode(ref.get());
}

json Encode(const tl::Color& c) { return json::array({c.r, c.g, c.b, c.a}); }

template <class T>
json Encode(const std::vector<T>& values) {
    json out = json::array();
    for (const auto& v : values) out.push_back(Encode(v));
    return out;
}

template <class T, std::size_t N>
json Encode(const std::array<T, N>& values) {
    json out = json::array();
    for (const auto& v : values) out.push_back(Encode(v));
    return out;
}

// Values the driver may also write: numbers, flags, names, enumerations, vectors.
template <class T>
constexpr bool kPlain = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
                        std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3>;

template <class Owner, class T>
void Field(const std::string& owner, const char* name, T Owner::*member, std::function<Owner*()> reach) {
    const std::string path = owner + "." + name;
    if constexpr (kPlain<T>) {
        Inspector::BindVia<T>(path, [reach, member]() -> T* {
            Owner* o = reach();
            return o ? &(o->*member) : nullptr;
        });
    } else {
        Inspector::Register(path, [path, reach, member] {
            Owner* o = reach();
            if (!o) throw Inspector::NoValue("no live instance for " + path);
            return Encode(o->*member);
        });
    }
}

template <class T>
void Static(const std::string& path, T* variable) {
    if constexpr (kPlain<T>) {
        Inspector::Bind(path, variable);
    } else {
        Inspector::Register(path, [variable] { return Encode(*variable); });
    }
}

GamePlayManager* Controller() { return GamePlayManager::Instance(); }
TrainBreakScript* Brake() { return TrainBreakScript::Instance(); }

// The engine's handler: the one the motion model watches, else the first handler that hears
// zones.
TrainCollisionHandler* EngineHandler() {
    if (TrainMovementScript* train = TrainMovementScript::Instance()) {
        if (TrainCollisionHandler* h = train->_scrEngineColliderScript.get()) return h;
    }
    for (TrainCollisionHandler* h : tl::FindObjectsOfType<TrainCollisionHandler>()) {
        if (h->IsEngine) return h;
    }
    return nullptr;
}

#define GPM(f) Field<GamePlayManager>("GamePlayManager", #f, &GamePlayManager::f, Controller)

void RegisterGamePlayManager() {
    Static("GamePlayManager.goingSlow", &GamePlayManager::goingSlow);
    Static("GamePlayManager.goingSpeed", &GamePlayManager::goingSpeed);
    Static("GamePlayManager.crowdSnd", &GamePlayManager::crowdSnd);
    Static("GamePlayManager.coinsColledted", &GamePlayManager::coinsColledted);
    Static("GamePlayManager.GAinedXp", &GamePlayManager::GAinedXp);
    Static("GamePlayManager.InPlayArea", &GamePlayManager::InPlayArea);
    Inspector::Register("GamePlayManager._instance", [] { return Encode(static_cast<tl::Component*>(Controller())); });

    GPM(isTutorialMode);
    GPM(f_StartYPos);
    GPM(f_CurrentYPos);
    GPM(f_DiffInSpeed);
    GPM(f_DiffInSpeed_AI);
    GPM(_gSpeed);
    GPM(_WarningText);
    GPM(_SpeedLimitText);
    GPM(crashResetAlertText);
    GPM(_SoundImgs);
    GPM(_cColorForNormalText);
    GPM(_cColorForWaringText);
    GPM(_gAccelSlider);
    GPM(_gDirectionChangeSlider);
    GPM(_scrLevelData);
    GPM(_AccelInputPos);
    GPM(mb_IsGameStarted);
    GPM(mb_IsTouchHasTexture);
    GPM(mb_IsStationLeftSide);
    GPM(IsGameResult);
    GPM(_currentTraget);
    GPM(isLightsOn);
    GPM(_SoundBtn);
    GPM(InGameCoins);
    GPM(InGameDistance);
    GPM(SnowEffect);
    GPM(RainEffect);
    GPM(Btn_Doublereward);
    GPM(rewardAmount);
    GPM(txt_rewardEarned);
    GPM(_rate_Obj);
    GPM(xpToDisplay);
    GPM(rewardsToDisplay);
    GPM(speedOfUpdateScore);
    GPM(_fValIncrementSpeed);
    GPM(yLowerLimitOfAccel);
    GPM(yHigherLimitOfAccel);
    GPM(isHold);
    GPM(mb_IsBreak);
    GPM(mb_IsAIBreak);
    GPM(StartTouchPos);
    GPM(CurrectTouchPos);
    GPM(xLowerLimitOfDirectionChange);
    GPM(xHigherLimitOfDirectionChange);
    GPM(isReverse);
    GPM(isTutorialCompletePopUpShow);
    GPM(iCameraCurrentView);
    GPM(OnWarningTextYPosition);
    GPM(mb_HornEnabled);
    GPM(_gHornImg);
    GPM(mDirectionToChange);
    GPM(mi_DirectionChangeArrayVal);
    GPM(isStaticCamera);
    GPM(isTrainOnTunnel);
    GPM(_iCurrentStationIndex);
    GPM(levelCrashed);
    GPM(cameraOldTag);
    GPM(mf_TimerToCalculateXP);
    GPM(mf_TimerTargetToCalculateXP);
    GPM(mi_XPPoint);
    GPM(_XPText);
    GPM(_KMText);
    GPM(_rateText);
    GPM(requiredXP1);
    GPM(requiredXP2);
    GPM(requiredXP3);
    GPM(unlockedStars);
    GPM(previousStarsCount);
    GPM(_star1);
    GPM(_star2);
    GPM(_star3);
    GPM(NewTutorialUI);
    GPM(TutorialUI);
    GPM(_GamePlayUI);
    GPM(_CatchTrainUI);
    GPM(_HUDUI);
    GPM(_TutorialComplete);
    GPM(_LevelComplete);
    GPM(_LevelFailed);
    GPM(_LevelCrashed);
    GPM(_Pause);
    GPM(_ExitPopUp);
    GPM(_RatePopUp);
    GPM(_SharePopUp);
    GPM(_LC_S1);
    GPM(_LC_S2);
    GPM(_LC_S3);
    GPM(_LC_Rewards);
    GPM(_LC_XP);
    GPM(_LC_XP1);
    GPM(_LC_XP2);
    GPM(_LC_XP3);
    GPM(_LC_LevelNo);
    GPM(_LF_Coins);
    GPM(_LF_Distance);
    GPM(_LF_TotalCoins);
    GPM(mb_isTimeUp);
    GPM(allrigidBodies);
    GPM(selectedBodies);
    GPM(_ExitState);
    GPM(IsInstructionAvlaiable);
}

#undef GPM

void RegisterTrainBreakScript() {
    Static("TrainBreakScript.waitForbreak", &TrainBreakScript::waitForbreak);
    Inspector::Register("TrainBreakScript._instance", [] { return Encode(static_cast<tl::Component*>(Brake())); });
    Field<TrainBreakScript>("TrainBreakScript", "isReverse", &TrainBreakScript::isReverse, Brake);
    Field<TrainBreakScript>("TrainBreakScript", "ReverseButtons", &TrainBreakScript::ReverseButtons, Brake);
    Field<TrainBreakScript>("TrainBreakScript", "reverseIndication", &TrainBreakScript::reverseIndication, Brake);
}

void RegisterTrainCollisionHandler() {
    Static("TrainCollisionHandler.mee", &TrainCollisionHandler::mee);
    Static("TrainCollisionHandler.finalStopCol", &TrainCollisionHandler::finalStopCol);
    Static("TrainCollisionHandler.disabledCollider", &TrainCollisionHandler::disabledCollider);
    Static("TrainCollisionHandler.AiMovingTrainCollider", &TrainCollisionHandler::AiMovingTrainCollider);
    const std::string h = "TrainCollisionHandler";
    Field<TrainCollisionHandler>(h, "IsEngine", &TrainCollisionHandler::IsEngine, EngineHandler);
    Field<TrainCollisionHandler>(h, "mb_IsStationTriggered", &TrainCollisionHandler::mb_IsStationTriggered, EngineHandler);
    Field<TrainCollisionHandler>(h, "_TriggerScript", &TrainCollisionHandler::_TriggerScript, EngineHandler);
    Field<TrainCollisionHandler>(h, "_cCollider", &TrainCollisionHandler::_cCollider, EngineHandler);
    Field<TrainCollisionHandler>(h, "_sObstacleTag", &TrainCollisionHandler::_sObstacleTag, EngineHandler);
    Field<TrainCollisionHandler>(h, "_Particle", &TrainCollisionHandler::_Particle, EngineHandler);
    Field<TrainCollisionHandler>(h, "chancesToFail", &TrainCollisionHandler::chancesToFail, EngineHandler);
}

}  // namespace

void RegisterLevelControllerInspectorPaths() {
    RegisterGamePlayManager();
    RegisterTrainBreakScript();
    RegisterTrainCollisionHandler();
}
