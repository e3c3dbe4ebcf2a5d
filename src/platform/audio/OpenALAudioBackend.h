#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace tl {

// Sound through OpenAL Soft on the default output device. Sources are pooled (created on
// demand up to kMaxSources and reused); each clip is uploaded once into a buffer the first
// time it plays and released when the clip goes. Every sound is heard as it is recorded,
// without placing it in the world.
class OpenALAudioBackend : public AudioBackend {
public:
    static constexpr std::size_t kMaxSources = 32;

    // Opens the default device; nullptr (with `why` filled) when there is none.
    static std::unique_ptr<OpenALAudioBackend> Open(std::string* why);
    ~OpenALAudioBackend() override;

    std::string name() const override;
    bool silent() const override { return false; }

    bool Start(VoiceId voice, const AudioClip& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    bool IsPlaying(VoiceId voice) const override;
    double Position(VoiceId voice) const override;
    void SetListenerGain(float gain) override;
    void Advance(double unscaledSeconds) override {}
    void ForgetClip(std::uint64_t clipId) override;

private:
    struct State;
    explicit OpenALAudioBackend(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

}  // namespace tl
