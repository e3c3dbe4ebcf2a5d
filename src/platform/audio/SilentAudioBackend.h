#pragma once

#include <unordered_map>

#include "platform/audio/AudioBackend.h"

namespace tl {

// The sound device of headless runs and machines without one: nothing is heard, but every
// voice runs its course in game frames, so a clip that does not loop ends after its length
// divided by its pitch, measured in unscaled time.
class SilentAudioBackend : public AudioBackend {
public:
    std::string name() const override { return "silent"; }
    bool silent() const override { return true; }

    bool Start(VoiceId voice, const AudioClip& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    bool IsPlaying(VoiceId voice) const override;
    double Position(VoiceId voice) const override;
    void SetListenerGain(float) override {}
    void Advance(double unscaledSeconds) override;
    void ForgetClip(std::uint64_t) override {}

private:
    struct Voice {
        double length = 0.0;
        double position = 0.0;
        VoiceParams params;
        bool paused = false;
        bool ended = false;
        // A voice started during a frame begins at that frame's time: the first advance
        // it sees is the next frame's.
        bool fresh = true;
    };
    std::unordered_map<VoiceId, Voice> voices_;
};

}  // namespace tl
