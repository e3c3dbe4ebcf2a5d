/*
 * Builds the scene's sound players and turns game events into calls on them. CreateDefault fills
 * the clips and players from the table below inside one batch, and Awake then connects the crash
 * event, applies the mute setting and starts the music. Clicks and jingles are one-shots of clips
 * held by the controller, while horn, brake, music and crash play the clip set on their own
 * player. The train's running sounds share one player, so starting one replaces another. The
 * static flags outlive a controller; starting a running sound neither reads nor changes them, and
 * braking sets all three.
 */
#include "level/SoundController.h"

#include "core/LevelEvents.h"
#include "core/SoundSetting.h"
#include "platform/audio/AudioClips.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"

namespace {

struct PlayerSpec {
    const char* object;
    // A pointer to member lets the loop in CreateDefault store each new player in the right field
    // without a branch per player.
    tl::Ref<tl::AudioSource> SoundController::*field;
    const char* clip;  // the player's own clip, or nullptr
    bool loop;
    float volume;
};

// The mix: music well under the effects, the train's running sound under the horn. The
// horn repeats its two notes for as long as the button is held.
const PlayerSpec kPlayers[] = {
    {"ButtonSound", &SoundController::_ButtonSource, nullptr, false, 1.0f},
    {"ButtonSound2", &SoundController::_ButtonSource2, nullptr, false, 1.0f},
    {"HornSound", &SoundController::_HornSource, "Horn", true, 1.0f},
    {"BrakeSound", &SoundController::_BreakSource, "BrakeSqueal", false, 0.7f},
    {"BGSound", &SoundController::_BGSource, "BackgroundMusic", true, 0.35f},
    {"TrainSound", &SoundController::_TrainSource, nullptr, true, 0.8f},
    {"LevelFailedSound", &SoundController::_LevelFailed, nullptr, false, 1.0f},
    {"LevelCompletedSound", &SoundController::_LevelCompleted, nullptr, false, 1.0f},
    {"TrainCrashSound", &SoundController::_TrainCrash, "Crash", false, 1.0f},
};

}  // namespace

// Hands out the addresses of the static flags, not copies, so a write through the result is seen
// wherever the flags are read, whichever controller is live.
SoundController::RunningSoundFlags SoundController::LevelRunningSoundFlags() {
    return {&goingSlow, &goingSpeed, &crowdSnd};
}

SoundController* SoundController::CreateDefault(tl::GameObject* parent) {
    SoundController* controller = nullptr;
    {
        // Awake waits for the batch, so it sees every player and clip in place.
        tl::Engine::Batch batch;
        tl::GameObject* root = tl::GameObject::Create("SoundController", parent);
        controller = root->AddComponent<SoundController>();
        controller->_ButtonClick = tl::AudioClips::Get("Click");
        controller->_ButtonClick2 = tl::AudioClips::Get("Click2");
        controller->_LFClip = tl::AudioClips::Get("LevelFailed");
        controller->_LCClip = tl::AudioClips::Get("LevelComplete");
        controller->TrainCrowd = tl::AudioClips::Get("StationCrowd");
        controller->TrainSlow = tl::AudioClips::Get("EngineSlow");
        controller->TrainSpeed = tl::AudioClips::Get("EngineFast");
        controller->Trainidle = tl::AudioClips::Get("EngineIdle");
        for (const PlayerSpec& spec : kPlayers) {
            auto* player = tl::GameObject::Create(spec.object, root)->AddComponent<tl::AudioSource>();
            // A row without a clip leaves the player's clip unset: the button and jingle players
            // are handed theirs at each one-shot, and the train player gets its clip in
            // RestartTrain.
            if (spec.clip) player->clip = tl::AudioClips::Get(spec.clip);
            player->loop = spec.loop;
            player->volume = spec.volume;
            controller->*spec.field = player;
        }
    }
    return controller;
}

void SoundController::Awake() {
    // A crash along the line sounds through the level's sound controller.
    LevelEvents::TrainCrashed.Connect(this, [this] {
        // A controller stays connected even when it is not the current instance, so this test
        // keeps one crash from sounding once per controller.
        if (Instance() == this) TrainCrash();
    });
    // The mute setting goes first so that the music does not start at the wrong listener volume.
    CheckForSoundEnable();
    PlayBG();
}

void SoundController::CheckForSoundEnable() { SoundSetting::Apply(); }

void SoundController::ChangeSoundState() { SoundSetting::Toggle(); }

tl::AudioSource* SoundController::Player(const tl::Ref<tl::AudioSource>& player, const char* field) {
    if (tl::AudioSource* p = player.get()) return p;
    // insert reports true just the first time a field name is added, so a horn pressed ten times
    // without a player logs one warning, not ten.
    if (reportedMissing_.insert(field).second) tl::Log::Warning(std::string("SoundController: no ") + field);
    return nullptr;
}

void SoundController::PlayBG() {
    if (tl::AudioSource* p = Player(_BGSource, "_BGSource")) p->Play();
}

void SoundController::OnButtonClick() {
    if (tl::AudioSource* p = Player(_ButtonSource, "_ButtonSource")) p->PlayOneShot(_ButtonClick);
}

void SoundController::OnButtonClick2() {
    if (tl::AudioSource* p = Player(_ButtonSource2, "_ButtonSource2")) p->PlayOneShot(_ButtonClick2);
}

void SoundController::StartHorn() {
    if (tl::AudioSource* p = Player(_HornSource, "_HornSource")) p->Play();
}

void SoundController::StopHorn() {
    if (tl::AudioSource* p = Player(_HornSource, "_HornSource")) p->Stop();
}

void SoundController::TrainCrash() {
    // Optional: a scene without a crash player crashes in silence, and says nothing.
    if (tl::AudioSource* p = _TrainCrash.get()) p->Play();
}

void SoundController::PlayBreakSound() {
    if (tl::AudioSource* p = Player(_BreakSource, "_BreakSource")) p->Play();
    // Set even when the brake has no player, so the choice of running sound does not depend on
    // whether the brake could be heard.
    const RunningSoundFlags flags = LevelRunningSoundFlags();
    *flags.goingSlow = false;
    *flags.goingSpeed = true;
    *flags.crowdSnd = true;
}

void SoundController::StopBreakSound() {
    if (tl::AudioSource* p = Player(_BreakSource, "_BreakSource")) p->Stop();
}

// Pitch is set on each start because the player is shared: after the idle at 0.2, the slow sound
// would otherwise keep playing at a fifth of its rate. The clip is assigned before Play so that
// the new sound is the one started. Without a train player nothing changes.
void SoundController::RestartTrain(const std::shared_ptr<tl::AudioClip>& clip, float pitch) {
    tl::AudioSource* p = Player(_TrainSource, "_TrainSource");
    if (!p) return;
    p->clip = clip;
    p->pitch = pitch;
    p->Play();
}

void SoundController::playTrainCrowd() { RestartTrain(TrainCrowd, 1.0f); }

// The idle clip is made to be heard at a fifth of its rate: a slow, deep idle.
void SoundController::playTrainidle() { RestartTrain(Trainidle, 0.2f); }

void SoundController::TrainSlowSound() { RestartTrain(TrainSlow, 1.0f); }

void SoundController::TrainFastSound() { RestartTrain(TrainSpeed, 1.0f); }

void SoundController::PlayLevelFailed() {
    if (tl::AudioSource* p = Player(_LevelFailed, "_LevelFailed")) p->PlayOneShot(_LFClip);
}

void SoundController::PlayLevelComplete() {
    if (tl::AudioSource* p = Player(_LevelCompleted, "_LevelCompleted")) p->PlayOneShot(_LCClip);
}
