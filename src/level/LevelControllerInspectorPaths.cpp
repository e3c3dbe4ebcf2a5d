/*
 * Publishes the level controller's state to the Inspector as named paths. Registration stores
 * accessors rather than values: each access looks up the live GamePlayManager, TrainBreakScript or
 * engine handler again, so the paths outlast the objects behind them. FieldVia and Static then
 * sort by type at compile time: plain types are bound to the variable itself and can be written,
 * while the rest go through an Encode overload that builds a read-only JSON snapshot.
 */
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
#include "level/TrainBreakScript.h"
#include "train/TrainMovementScript.h"
#include "world/TrainCollisionHandler.h"
#include "world/TriggerPropertiesForTrain.h"

namespace {

using nlohmann::json;
using tl::Inspector;

json Encode(const std::string& s) { return s; }

json Encode(const tl::GameObject* g) {
    if (!g) return nullptr;
    // "active" is the state in the hierarchy, so an object under an inactive parent reads false. A
    // canvas can be disabled while its object stays active, hence the separate "visible" entry.
    json out{{"name", g->name}, {"active", g->activeInHierarchy()}};
    if (const auto* canvas = g->GetComponent<tl::Canvas>()) out["visible"] = canvas->enabled();
    return out;
}

json Encode(const tl::Component* c) {
    if (!c) return nullptr;
    // The owning object's entries come first and the component's are added to them. The concrete
    // type is only known at run time, so each cast below is an independent test that adds its
    // entry when it matches.
    json out = Encode(c->gameObject());
    out["enabled"] = c->enabled();
    if (const auto* text = dynamic_cast<const tl::Text*>(c)) out["text"] = text->text;
    if (const auto* slider = dynamic_cast<const tl::Slider*>(c)) out["value"] = slider->value();
    if (const auto* image = dynamic_cast<const tl::Image*>(c)) out["sprite"] = image->sprite;
    return out;
}

// T has to be a complete type wherever this is instantiated, because only then does its pointer
// convert to the Component or GameObject overload. A field of a new reference type therefore needs
// that type's header included above.
template <class T>
json Encode(const tl::Ref<T>& ref) {
    return Encode(ref.get());
}

json Encode(const tl::Color& c) { return json::array({c.r, c.g, c.b, c.a}); }

// The overload for the element type must be declared above this template. Argument-dependent
// lookup searches the element's own namespace, such as tl or std, and would not find a later
// overload in this unnamed one.
template <class T>
json Encode(const std::vector<T>& values) {
    json out = json::array();
    // Empty references are kept as null, so positions in the JSON list match the indices of the
    // vector: three entries with the middle one unset read as object, null, object.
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

// A value reached through an accessor that may find nothing (no live instance).
template <class T>
void FieldVia(const std::string& path, std::function<T*()> reach) {
    // The branch not taken is discarded at compile time, so BindVia is not instantiated for
    // references and no Encode overload is needed for numbers or vectors.
    if constexpr (kPlain<T>) {
        Inspector::BindVia<T>(path, reach);
    } else {
        Inspector::Register(path, [path, reach] {
            T* value = reach();
            // Throwing keeps two cases apart: a missing owner raises NoValue, while a live owner
            // whose reference is unset reads as null.
            if (!value) throw Inspector::NoValue("no live instance for " + path);
            return Encode(*value);
        });
    }
}

// Callers name Owner explicitly. That leaves T to be deduced from the member pointer and lets a
// plain function such as Brake convert to the std::function parameter, which could not happen if
// Owner had to be deduced from it.
template <class Owner, class T>
void Field(const std::string& owner, const char* name, T Owner::*member, std::function<Owner*()> reach) {
    FieldVia<T>(owner + "." + name, [reach, member]() -> T* {
        Owner* o = reach();
        return o ? &(o->*member) : nullptr;
    });
}

template <class T>
void Static(const std::string& path, T* variable) {
    // A static exists without any instance, so its address is taken once at registration and no
    // accessor or NoValue case is needed.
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
    // Without a motion model, or while its handler reference is unset, the search falls through to
    // the scan. The scan skips handlers whose IsEngine is false; if none is left the result is
    // null and the handler's field paths raise NoValue.
    if (TrainMovementScript* train = TrainMovementScript::Instance()) {
        if (TrainCollisionHandler* h = train->_scrEngineColliderScript.get()) return h;
    }
    for (TrainCollisionHandler* h : tl::FindObjectsOfType<TrainCollisionHandler>()) {
        if (h->IsEngine) return h;
    }
    return nullptr;
}

// A field of one of the controller's parts, under the controller's name.
#define GPM(part, f)                                                       \
    FieldVia("GamePlayManager." #f, std::function([]() {                    \
                 GamePlayManager* gpm = Controller();                       \
                 return gpm ? &gpm->part.f : nullptr;                       \
             }))

void RegisterGamePlayManager() {
    Static("GamePlayManager.goingSlow", &GamePlayManager::goingSlow);
    Static("GamePlayManager.goingSpeed", &GamePlayManager::goingSpeed);
    Static("GamePlayManager.crowdSnd", &GamePlayManager::crowdSnd);
    Static("GamePlayManager.coinsColledted", &GamePlayManager::coinsColledted);
    Static("GamePlayManager.GAinedXp", &GamePlayManager::GAinedXp);
    Static("GamePlayManager.InPlayArea", &GamePlayManager::InPlayArea);
    // This path reads null when there is no controller, where the field paths below raise NoValue,
    // so it can be used to test whether a level is running.
    Inspector::Register("GamePlayManager._instance", [] { return Encode(static_cast<tl::Component*>(Controller())); });

    // The field's name becomes the end of the path and the part is left out: GPM(cameras,
    // isStaticCamera) registers "GamePlayManager.isStaticCamera". Renaming a field therefore
    // changes its path, moving it to another part does not, and two parts must not register the
    // same field name.
    GPM(tutorial, isTutorialMode);
    GPM(controls, f_StartYPos);
    GPM(controls, f_CurrentYPos);
    GPM(controls, f_DiffInSpeed);
    GPM(controls, f_DiffInSpeed_AI);
    GPM(screen, _gSpeed);
    GPM(screen, _WarningText);
    GPM(screen, _SpeedLimitText);
    GPM(screen, crashResetAlertText);
    GPM(screen, _SoundImgs);
    GPM(screen, _cColorForNormalText);
    GPM(screen, _cColorForWaringText);
    GPM(controls, _gAccelSlider);
    GPM(controls, _gDirectionChangeSlider);
    GPM(scoring, _scrLevelData);
    GPM(controls, _AccelInputPos);
    GPM(controls, mb_IsGameStarted);
    GPM(controls, mb_IsTouchHasTexture);
    GPM(stations, mb_IsStationLeftSide);
    GPM(scoring, IsGameResult);
    // This member is inherited from CameraCue. Taking its address through the instance works the
    // same for inherited and own members.
    GPM(cameras, _currentTraget);
    GPM(controls, isLightsOn);
    GPM(screen, _SoundBtn);
    GPM(failure, InGameCoins);
    GPM(failure, InGameDistance);
    GPM(screen, SnowEffect);
    GPM(screen, RainEffect);
    GPM(scoring, Btn_Doublereward);
    GPM(scoring, rewardAmount);
    GPM(scoring, txt_rewardEarned);
    GPM(exits, _rate_Obj);
    GPM(scoring, xpToDisplay);
    GPM(scoring, rewardsToDisplay);
    GPM(scoring, speedOfUpdateScore);
    GPM(scoring, _fValIncrementSpeed);
    GPM(controls, yLowerLimitOfAccel);
    GPM(controls, yHigherLimitOfAccel);
    GPM(controls, isHold);
    GPM(controls, mb_IsBreak);
    GPM(controls, mb_IsAIBreak);
    GPM(controls, StartTouchPos);
    GPM(controls, CurrectTouchPos);
    GPM(controls, xLowerLimitOfDirectionChange);
    GPM(controls, xHigherLimitOfDirectionChange);
    GPM(controls, isReverse);
    GPM(tutorial, isTutorialCompletePopUpShow);
    // A write changes the counter alone; mode and camera stay as they are until something uses it.
    // After writing 1, the next accepted camera click selects TrainFullView.
    GPM(cameras, iCameraCurrentView);
    GPM(screen, OnWarningTextYPosition);
    GPM(controls, mb_HornEnabled);
    GPM(controls, _gHornImg);
    GPM(controls, mDirectionToChange);
    GPM(controls, mi_DirectionChangeArrayVal);
    // Writing true blocks the camera button without moving the camera, since OnStaticCameraEntry
    // is not run.
    GPM(cameras, isStaticCamera);
    GPM(cameras, isTrainOnTunnel);
    GPM(stations, _iCurrentStationIndex);
    GPM(controls, levelCrashed);
    GPM(cameras, cameraOldTag);
    GPM(scoring, mf_TimerToCalculateXP);
    GPM(scoring, mf_TimerTargetToCalculateXP);
    GPM(scoring, mi_XPPoint);
    GPM(scoring, _XPText);
    GPM(scoring, _KMText);
    GPM(exits, _rateText);
    GPM(scoring, requiredXP1);
    GPM(scoring, requiredXP2);
    GPM(scoring, requiredXP3);
    GPM(scoring, unlockedStars);
    GPM(scoring, previousStarsCount);
    GPM(scoring, _star1);
    GPM(scoring, _star2);
    GPM(scoring, _star3);
    GPM(tutorial, NewTutorialUI);
    GPM(tutorial, TutorialUI);
    GPM(screen, _GamePlayUI);
    GPM(screen, _CatchTrainUI);
    GPM(screen, _HUDUI);
    GPM(tutorial, _TutorialComplete);
    GPM(screen, _LevelComplete);
    GPM(screen, _LevelFailed);
    GPM(screen, _LevelCrashed);
    GPM(screen, _Pause);
    GPM(screen, _ExitPopUp);
    GPM(screen, _RatePopUp);
    GPM(screen, _SharePopUp);
    GPM(screen, _LC_S1);
    GPM(screen, _LC_S2);
    GPM(screen, _LC_S3);
    GPM(screen, _LC_Rewards);
    GPM(screen, _LC_XP);
    GPM(screen, _LC_XP1);
    GPM(screen, _LC_XP2);
    GPM(screen, _LC_XP3);
    GPM(screen, _LC_LevelNo);
    GPM(screen, _LF_Coins);
    GPM(screen, _LF_Distance);
    GPM(screen, _LF_TotalCoins);
    GPM(failure, mb_isTimeUp);
    GPM(controls, allrigidBodies);
    GPM(controls, selectedBodies);
    GPM(pause, _ExitState);
    GPM(tutorial, IsInstructionAvlaiable);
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
    // The statics are shared by all handlers and do not depend on which one EngineHandler picks.
    Static("TrainCollisionHandler.mee", &TrainCollisionHandler::mee);
    Static("TrainCollisionHandler.finalStopCol", &TrainCollisionHandler::finalStopCol);
    Static("TrainCollisionHandler.disabledCollider", &TrainCollisionHandler::disabledCollider);
    Static("TrainCollisionHandler.AiMovingTrainCollider", &TrainCollisionHandler::AiMovingTrainCollider);
    const std::string h = "TrainCollisionHandler";
    // EngineHandler is passed as a function and runs again at each access, so these paths follow
    // the engine when its handler is replaced.
    Field<TrainCollisionHandler>(h, "IsEngine", &TrainCollisionHandler::IsEngine, EngineHandler);
    Field<TrainCollisionHandler>(h, "mb_IsStationTriggered", &TrainCollisionHandler::mb_IsStationTriggered, EngineHandler);
    Field<TrainCollisionHandler>(h, "_TriggerScript", &TrainCollisionHandler::_TriggerScript, EngineHandler);
    Field<TrainCollisionHandler>(h, "_cCollider", &TrainCollisionHandler::_cCollider, EngineHandler);
    Field<TrainCollisionHandler>(h, "_sObstacleTag", &TrainCollisionHandler::_sObstacleTag, EngineHandler);
    Field<TrainCollisionHandler>(h, "_Particle", &TrainCollisionHandler::_Particle, EngineHandler);
    Field<TrainCollisionHandler>(h, "chancesToFail", &TrainCollisionHandler::chancesToFail, EngineHandler);
}

}  // namespace

// No level has to be loaded when this is called, as the instance accessors are only handed over
// here.
void RegisterLevelControllerInspectorPaths() {
    RegisterGamePlayManager();
    RegisterTrainBreakScript();
    RegisterTrainCollisionHandler();
}
