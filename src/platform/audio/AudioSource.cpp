/*
 * Plays one main clip and overlapping one-shots for a component, keeping only the voice ids that
 * Audio hands out; 0 in main_ means no main voice. Ids are dropped by the player's own Play or
 * Stop, or when Audio calls VoiceEnded for a voice that finished or was displaced.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

namespace tl {

AudioSource::~AudioSource() { Stop(); }

void AudioSource::Play() {
    // The old main voice stops even if the checks below then refuse to start a new one.
    if (main_) {
        Audio::StopVoice(main_);
        main_ = 0;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource " + name() + ": cannot play while inactive or disabled");
        return;
    }
    if (!clip) {
        Log::Warning("AudioSource " + name() + ": no clip to play");
        return;
    }
    main_ = Audio::StartVoice(*this, clip, false, 1.0f);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource " + name() + ": cannot play while inactive or disabled");
        return;
    }
    if (!oneShot) {
        Log::Warning("AudioSource " + name() + ": no clip to play once");
        return;
    }
    // StartVoice may displace one of this player's own one-shots and erase it from the list
    // through VoiceEnded; the new id is added only afterwards.
    if (std::uint64_t v = Audio::StartVoice(*this, std::move(oneShot), true, volumeScale)) oneShots_.push_back(v);
}

void AudioSource::Stop() {
    if (main_) Audio::StopVoice(main_);
    main_ = 0;
    // StopVoice does not call VoiceEnded, so the ids have to be dropped here.
    const auto shots = std::move(oneShots_);
    oneShots_.clear();
    for (std::uint64_t v : shots) Audio::StopVoice(v);
}

void AudioSource::Pause() {
    if (main_) Audio::PauseVoice(main_, true);
    for (std::uint64_t v : oneShots_) Audio::PauseVoice(v, true);
}

void AudioSource::UnPause() {
    if (main_) Audio::PauseVoice(main_, false);
    for (std::uint64_t v : oneShots_) Audio::PauseVoice(v, false);
}

bool AudioSource::isPlaying() const {
    if (main_ && Audio::IsSounding(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [](std::uint64_t v) { return Audio::IsSounding(v); });
}

double AudioSource::time() const { return main_ ? Audio::VoicePosition(main_) : 0.0; }

std::vector<std::shared_ptr<AudioClip>> AudioSource::PlayingOneShots() const {
    std::vector<std::shared_ptr<AudioClip>> out;
    for (std::uint64_t v : oneShots_) {
        if (Audio::IsSounding(v)) out.push_back(Audio::VoiceClip(v));
    }
    return out;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

// Audio does not say which kind ended, so both places are checked; an id found in neither changes
// nothing.
void AudioSource::VoiceEnded(std::uint64_t voice) {
    if (main_ == voice) main_ = 0;
    std::erase(oneShots_, voice);
}

}  // namespace tl
