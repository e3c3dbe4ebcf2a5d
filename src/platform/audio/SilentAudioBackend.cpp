/*
 * Simulates playback without output: Start files a voice, Advance moves its position on by elapsed
 * time times pitch, and the queries read the result. An ended voice stays in the map until Stop
 * erases it.
 */
#include "platform/audio/SilentAudioBackend.h"

#include <cmath>

namespace tl {

bool SilentAudioBackend::Start(VoiceId voice, const AudioClip& clip, const VoiceParams& params) {
    Voice v;
    v.length = clip.length();
    v.params = params;
    // An empty clip has ended from the start, so Advance skips it and never takes a remainder by
    // zero.
    v.ended = v.length <= 0.0;
    voices_[voice] = v;
    return true;
}

void SilentAudioBackend::Stop(VoiceId voice) { voices_.erase(voice); }

void SilentAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void SilentAudioBackend::SetParams(VoiceId voice, const VoiceParams& params) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && !it->second.ended;
}

double SilentAudioBackend::Position(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0 : it->second.position;
}

void SilentAudioBackend::Advance(double unscaledSeconds) {
    for (auto& [id, v] : voices_) {
        if (v.fresh) {
            v.fresh = false;
            continue;
        }
        if (v.paused || v.ended) continue;
        v.position += unscaledSeconds * static_cast<double>(v.params.pitch);
        if (v.position < v.length) continue;
        if (v.params.loop) {
            // The overshoot carries into the next pass: a 2 s loop at 1.9 s that advances 0.3 s
            // goes on at 0.2 s.
            v.position = std::fmod(v.position, v.length);
        } else {
            v.position = v.length;
            v.ended = true;
        }
    }
}

}  // namespace tl
