/*
 * Holds one process-wide volume, full at first, and forwards each clamped setting to Audio; a
 * value that is not finite becomes 0.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"

namespace tl {
namespace {
float g_volume = 1.0f;
}

float AudioListener::volume() { return g_volume; }

void AudioListener::SetVolume(float volume) {
    if (!std::isfinite(volume)) volume = 0.0f;
    g_volume = std::clamp(volume, 0.0f, 1.0f);
    Audio::ListenerVolumeChanged(g_volume);
}

}  // namespace tl
