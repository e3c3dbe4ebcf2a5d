/*
 * Reads the mute flag from the preference store at each query, keeping no copy.
 */
#include "core/SoundSetting.h"

#include "core/PreferenceKeys.h"
#include "platform/audio/AudioListener.h"
#include "platform/storage/PlayerPrefs.h"

bool SoundSetting::Muted() { return tl::PlayerPrefs::GetInt(PreferenceKeys::Sounds, 0) == kMuted; }

void SoundSetting::Apply() { tl::AudioListener::SetVolume(Muted() ? 0.0f : 1.0f); }

bool SoundSetting::Toggle() {
    const bool muted = !Muted();
    tl::PlayerPrefs::SetInt(PreferenceKeys::Sounds, muted ? kMuted : 0);
    // Apply reads the stored flag, so the write must come first.
    Apply();
    return muted;
}
