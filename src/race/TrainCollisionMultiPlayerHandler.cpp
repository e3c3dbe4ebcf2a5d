/*
 * Turns what one train meets into signal changes, speed limits, horn and station states, and the
 * win or loss of the race. The player's train and the opponent's each have such a handler, and
 * isAI decides whose lights count and which way a result falls. Zones come in through OnZoneEnter
 * and OnZoneExit, and an alert zone starts ieRequestToSignal; what the bodies run into comes in
 * through OnContact. Results need both an existing opponent and a level still in GamePlay.
 */
#include "race/TrainCollisionMultiPlayerHandler.h"

#include <glm/gtc/quaternion.hpp>

#include "core/GlobalVariables.h"
#include "core/LevelEvents.h"
#include "localization/LanguageHandler.h"
#include "platform/physics/Collision.h"
#include "platform/scene/Log.h"
#include "platform/scene/Templates.h"
#include "progress/ProgressLinks.h"
#include "race/RaceLevel.h"
#include "race/RaceSignal.h"
#include "race/RaceSignalBreach.h"
#include "race/TrainMultiPlayerManager.h"

namespace {

// False until TrainMultiPlayerManager::InitAI has finished making the opponent, so zones and
// contacts met during the search change nothing.
bool RaceOn() {
    const TrainMultiPlayerManager* manager = TrainMultiPlayerManager::Instance();
    return manager && manager->isAIEnabled;
}

// The first result of a race stands: once the level has left play, nothing decides again.
bool Undecided() { return GlobalVariables::mGameState == eGAME_STATE::GamePlay; }

}  // namespace

// Only raises the event: mGameState is not touched here, so Undecided() turns false only when
// other code moves the state.
void TrainCollisionMultiPlayerHandler::PlayerWins() { LevelEvents::RaceWon.Raise(); }

void TrainCollisionMultiPlayerHandler::PlayerLoses() {
    // Set before the event goes out, so listeners already find the level failed, and any later
    // contact or breach fails the Undecided() test.
    GlobalVariables::mGameState = eGAME_STATE::LevelFailed;
    LevelEvents::LevelFailed.Raise();
}

void TrainCollisionMultiPlayerHandler::OnZoneEnter(tl::Collider* zone) {
    if (!RaceOn() || !IsEngine || !zone) return;
    tl::GameObject* object = zone->gameObject();
    _TriggerScript = zone;
    if (auto* signal = object->GetComponent<RaceSignal>()) {
        // Each train meets only its own track's lights.
        if (signal->opponentTrack != isAI) return;
        tl::Log::Line("-- TrainSignalAlertMP", gameObject()->name);
        // The routine gets a Ref, not the raw pointer, because it outlives this call by the whole
        // wait.
        StartCoroutine(ieRequestToSignal(tl::Ref<RaceSignal>(signal), signal->multiplayerSignalTime));
        return;
    }
    if (auto* breach = object->GetComponent<RaceSignalBreach>()) {
        const RaceSignal* signal = breach->signal.get();
        if (signal && signal->opponentTrack != isAI) return;
        if (!Undecided()) return;
        if (RaceLevel* level = RaceLevel::Current()) level->SignalBrokeMP();
        if (isAI) PlayerWins();
        else PlayerLoses();
        return;
    }
    RaceLevel* level = RaceLevel::Current();
    const std::optional<RaceLevel::Zone> kind = level ? level->ZoneOf(zone) : std::nullopt;
    if (!kind) return;
    switch (kind->kind) {
    case eTRIGGER_STATE::SpeedLimiter:
        level->SetSpeedLimit(train.get(), kind->speedLimit);
        break;
    case eTRIGGER_STATE::Horn:
        LevelEvents::HornZone.Raise(true);
        break;
    case eTRIGGER_STATE::StationStop:
        // Remembered so that OnZoneExit can tell whether the zone being left is the one last
        // entered.
        _cCollider = zone;
        mb_IsStationTriggered = true;
        break;
    default:
        // The race's tracks carry no other zones for the opponent: junction offers, platform
        // sides, cameras and weather belong to the player's line and its own handler.
        break;
    }
}

void TrainCollisionMultiPlayerHandler::OnZoneExit(tl::Collider* zone) {
    if (!IsEngine || !zone) return;
    RaceLevel* level = RaceLevel::Current();
    const std::optional<RaceLevel::Zone> kind = level ? level->ZoneOf(zone) : std::nullopt;
    if (!kind) return;
    _TriggerScript = zone;
    if (kind->kind == eTRIGGER_STATE::StationStop) {
        if (_cCollider == zone) {
            // Switched off on leaving, so one station stop cannot be triggered twice.
            zone->SetEnabled(false);
            _cCollider.reset();
        }
        mb_IsStationTriggered = false;
    } else if (kind->kind == eTRIGGER_STATE::Horn) {
        LevelEvents::HornZone.Raise(false);
        // Takes the whole object out, not just its collider, so the horn zone works for one
        // passage.
        zone->gameObject()->SetActive(false);
    }
}

tl::Routine TrainCollisionMultiPlayerHandler::ieRequestToSignal(tl::Ref<RaceSignal> signal, float signalDelay) {
    RaceLevel* level = RaceLevel::Current();
    if (RaceSignal* s = signal.get()) {
        // Once the opponent's front has passed alertAt, this flag alone makes
        // RaceOpponentDriver::TargetSpeed plan a stop. With breachAt at 500 and a margin of 15, it
        // aims to stand at 485 until the flag clears.
        s->red = true;
        if (level) level->SetSignalRed(s->gameObject());
        // The alert fires once.
        if (auto* box = s->gameObject()->GetComponent<tl::Collider>()) box->SetEnabled(false);
    }
    co_await tl::WaitForSeconds{signalDelay};
    // The signal and the level are both looked up afresh, since either may have gone during the
    // wait.
    if (RaceSignal* s = signal.get()) {
        s->red = false;
        if (RaceLevel* now = RaceLevel::Current()) now->SetSignalGreen(s->gameObject());
    }
}

void TrainCollisionMultiPlayerHandler::OnContact(const tl::Collision& collision) {
    if (!RaceOn() || !Undecided()) return;
    const tl::Collider* other = collision.collider;
    if (!other) return;
    const TrainMultiPlayerManager* manager = TrainMultiPlayerManager::Instance();
    if (other->gameObject()->CompareTag("Obstacle")) {
        RaceLevel* level = RaceLevel::Current();
        if (level) level->ReleaseBodies(train.get());
        // A collision can come without contact points; the handler's own position then stands in
        // for the place of the crash.
        const glm::vec3 at = collision.contactCount() > 0 ? collision.GetContact(0).point : transform()->position();
        CreateParticleOnCollision(at);
        tl::GameObject* view = tl::GameObject::Create("LevelFailedCameraView", gameObject());
        view->transform().SetPosition(at);
        if (!TrainMultiPlayerManager::IsMasterClient) {
            ProgressLinks::Toast(LanguageHandler::GetCurrentLanguageText("Opponent crashed!"));
        } else if (isAI) {
            // The opponent's crash is the player's win, just as the player's crash below is a
            // loss.
            PlayerWins();
            ProgressLinks::Toast(LanguageHandler::GetCurrentLanguageText("Opponent crashed!"));
        } else {
            PlayerLoses();
        }
        return;
    }
    if (other->gameObject()->CompareTag("RaceWin") && TrainMultiPlayerManager::IsMasterClient) {
        if (RaceLevel* level = RaceLevel::Current()) level->SetGameResult();
        if (!isAI) {
            PlayerWins();
            return;
        }
        // Both trains at the finish in the same step: the player, who cannot see the
        // opponent's timing, gets the benefit of the tie.
        RaceLevel* level = RaceLevel::Current();
        const tl::GameObject* player = manager ? manager->newPlayerObject.get() : nullptr;
        // Contacts come one at a time. If the opponent's is handled first, PlayerLoses would take
        // the state out of GamePlay and the player's own finish contact would then be dropped by
        // the Undecided() test.
        if (level && player && level->Blocked(player)) {
            tl::Log::Info("Race: both trains reached the finish together");
            PlayerWins();
        } else {
            PlayerLoses();
        }
    }
}

void TrainCollisionMultiPlayerHandler::CreateParticleOnCollision(const glm::vec3& position) {
    // An empty or unregistered template name means a crash without an effect, not an error.
    if (_Particle.empty() || !tl::Templates::Has(_Particle)) return;
    tl::Templates::Instantiate(_Particle, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), gameObject());
}
