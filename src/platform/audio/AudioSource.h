#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace tl {

// A player on a scene object. Its own clip plays with Play (always from the beginning,
// replacing whatever that clip was doing); PlayOneShot plays another clip alongside
// without touching the player's clip, so quick repeated clicks overlap instead of cutting
// each other off. Pitch (playback rate, 0..3), volume (0..1), loop and mute may change
// while it plays and are followed from the end of that frame. Sound runs in unscaled
// time: pausing the game does not pause it. Disabling or destroying the player stops it.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float pitch = 1.0f;
    float volume = 1.0f;
    bool mute = false;
    // Starts the clip when the player is enabled (its object created active, or activated).
    // Off unless asked for: players built in code get their clip after they wake.
    bool playOnAwake = false;

    ~AudioSource() override;

    // Starts `clip` from the beginning; a player with no clip, or one that is not active
    // and enabled, plays nothing (logged).
    void Play();
    // Plays `oneShot` once at volume x `volumeScale`; `clip`, `loop` and what the player
    // is already playing stay as they are.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void Stop();
    // Holds every sound of the player where it is; UnPause goes on from there.
    void Pause();
    void UnPause();

    // True while the clip or a one-shot is sounding (not while paused).
    bool isPlaying() const;
    // Seconds into the player's clip (0 when it is not playing).
    double time() const;
    // The one-shot clips sounding now, oldest first.
    std::vector<std::shared_ptr<AudioClip>> PlayingOneShots() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Audio;
    friend struct AudioVoiceEnd;
    void VoiceEnded(std::uint64_t voice);

    std::uint64_t main_ = 0;
    std::vector<std::uint64_t> oneShots_;
};

}  // namespace tl
