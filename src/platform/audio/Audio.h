#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioPlay.h"

namespace tl {

class AudioSource;

// The audio system: picks the sound device at start, keeps every voice that players have
// started, services them once per frame (end-of-frame hook) and keeps the record of what
// played. Until Init is called, and after Shutdown, the silent device is in use, so tests
// and tools need no set-up.
class Audio {
public:
    // Voices sounding at once. When full, a new sound takes the place of the oldest
    // one-shot; with no one-shot to give way it is not played (logged).
    static constexpr std::size_t kMaxVoices = 32;
    // The record keeps the most recent plays and listener changes.
    static constexpr std::size_t kRecordLimit = 4096;

    // Headless runs (and machines whose sound device cannot be opened) use the silent
    // device. Voices of the previous device are stopped.
    static void Init(bool headless);
    static void Shutdown();
    // Replaces the device (tests).
    static void UseBackend(std::unique_ptr<AudioBackend> backend);
    static std::string DeviceName();
    static bool IsSilent();

    struct ListenerChange {
        double time = 0.0;
        std::int64_t frame = 0;
        float volume = 1.0f;
    };
    static const std::deque<AudioPlay>& Plays();
    static const std::deque<ListenerChange>& ListenerChanges();
    // The plays of one player, oldest first.
    static std::vector<AudioPlay> PlaysOf(const AudioSource* player);
    static void ClearRecord();
    static std::size_t VoiceCount();

    // Once per frame: follows the players' pitch, volume and loop, advances the silent
    // device and retires voices that have ended. Installed as an end-of-frame hook.
    static void Service();

    // A clip is going away (called by its destructor).
    static void ForgetClip(std::uint64_t clipId);

private:
    friend class AudioSource;
    friend class AudioListener;

    // 0 when the sound could not be started.
    static std::uint64_t StartVoice(AudioSource& player, std::shared_ptr<AudioClip> clip, bool oneShot,
                                    float volumeScale);
    static void StopVoice(std::uint64_t voice);
    static void PauseVoice(std::uint64_t voice, bool paused);
    static bool IsSounding(std::uint64_t voice);
    static double VoicePosition(std::uint64_t voice);
    static std::shared_ptr<AudioClip> VoiceClip(std::uint64_t voice);
    static void ListenerVolumeChanged(float volume);
};

}  // namespace tl
