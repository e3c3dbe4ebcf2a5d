#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Singleton.h"

// The game's sounds in a scene: the background loop, the button clicks, the horn, the
// brake, the train's running sound (at a station with its crowd, slow, fast, idle), the
// crash and the level-complete and level-failed jingles, and the player's mute setting.
// Every menu scene and every level scene has one; others reach it through Instance().
class SoundController : public tl::Component, public tl::LazySingleton<SoundController> {
public:
    // Clips (scene-set).
    std::shared_ptr<tl::AudioClip> _ButtonClick;
    std::shared_ptr<tl::AudioClip> _ButtonClick2;
    std::shared_ptr<tl::AudioClip> _LFClip;  // level failed
    std::shared_ptr<tl::AudioClip> _LCClip;  // level completed
    std::shared_ptr<tl::AudioClip> TrainCrowd;
    std::shared_ptr<tl::AudioClip> TrainSlow;
    std::shared_ptr<tl::AudioClip> TrainSpeed;
    std::shared_ptr<tl::AudioClip> Trainidle;

    // Players (scene-set). The horn, brake, background and crash players carry their own
    // clips; the train player's clip is swapped by the running-sound operations.
    tl::Ref<tl::AudioSource> _ButtonSource;
    tl::Ref<tl::AudioSource> _ButtonSource2;
    tl::Ref<tl::AudioSource> _HornSource;
    tl::Ref<tl::AudioSource> _BreakSource;
    tl::Ref<tl::AudioSource> _BGSource;
    tl::Ref<tl::AudioSource> _TrainSource;
    tl::Ref<tl::AudioSource> _LevelFailed;
    tl::Ref<tl::AudioSource> _LevelCompleted;
    tl::Ref<tl::AudioSource> _TrainCrash;  // optional: scenes without one crash silently

    // Builds a complete controller on a new object "SoundController" (under `parent` when
    // given): a child object per player, with the shipped sounds and their settings.
    // Scene builders call this.
    static SoundController* CreateDefault(tl::GameObject* parent = nullptr);

    // On creation: the mute setting, then the background loop.
    void Awake() override;

    // Listener volume 0 when the stored setting is 1 (muted), else 1.
    void CheckForSoundEnable();
    // Mutes when not muted, and the other way round; stored at once.
    void ChangeSoundState();
    void PlayBG();
    // Clicks play once over whatever is playing, so quick presses overlap.
    void OnButtonClick();
    void OnButtonClick2();
    void StartHorn();
    void StopHorn();
    void TrainCrash();
    // Also resets the level controller's running-sound choice, so the slow sound plays again
    // once the train rolls after a brake, and the idle sound when it stands.
    void PlayBreakSound();
    void StopBreakSound();
    // The train player's sound: each swaps the clip and starts it from the beginning.
    void playTrainCrowd();
    void playTrainidle();
    void TrainSlowSound();
    void TrainFastSound();
    void PlayLevelFailed();
    void PlayLevelComplete();

    // Which running sound of the train the level last asked for (the level controller knows
    // them as its own); the sound changes only when the speed crosses into another band, and
    // braking resets the choice. They keep their values from one level to the next.
    static inline bool goingSlow = false;
    static inline bool goingSpeed = false;
    static inline bool crowdSnd = false;

    // The three running-sound flags, which braking sets.
    struct RunningSoundFlags {
        bool* goingSlow;
        bool* goingSpeed;
        bool* crowdSnd;
    };
    static RunningSoundFlags LevelRunningSoundFlags();

private:
    // The player, or nullptr with one log line per missing player and controller.
    tl::AudioSource* Player(const tl::Ref<tl::AudioSource>& player, const char* field);
    void RestartTrain(const std::shared_ptr<tl::AudioClip>& clip, float pitch);

    std::set<std::string> reportedMissing_;
};
