#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/AudioClip.h"

namespace tl {

// How a voice sounds: playback rate (1 = as recorded), gain (0..1) and whether it wraps.
struct VoiceParams {
    float pitch = 1.0f;
    float gain = 1.0f;
    bool loop = false;

    bool operator==(const VoiceParams&) const = default;
};

// What produces the sound. The front end (Audio) owns the bookkeeping of players and
// voices; a backend only starts, steers and stops voices by the ids it is handed.
class AudioBackend {
public:
    using VoiceId = std::uint64_t;

    virtual ~AudioBackend() = default;

    // A readable name for log lines and the automation driver.
    virtual std::string name() const = 0;
    // True when nothing reaches a loudspeaker.
    virtual bool silent() const = 0;

    // False when the voice could not be started (no free channel, device error).
    virtual bool Start(VoiceId voice, const AudioClip& clip, const VoiceParams& params) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetParams(VoiceId voice, const VoiceParams& params) = 0;
    // False once a voice that does not loop has reached the end of its clip.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Seconds into the clip.
    virtual double Position(VoiceId voice) const = 0;

    virtual void SetListenerGain(float gain) = 0;
    // Called once per frame with the frame's unscaled time.
    virtual void Advance(double unscaledSeconds) = 0;
    // The clip is gone: release whatever copy of it the backend keeps.
    virtual void ForgetClip(std::uint64_t clipId) = 0;
};

}  // namespace tl
