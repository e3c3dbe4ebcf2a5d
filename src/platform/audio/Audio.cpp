/*
 * Keeps the table of live voices between the players and the sound backend, along with a bounded
 * record of past plays. A player starts a voice through StartVoice and holds its id; from then on
 * Service, run by the end-of-frame hook, copies changed player settings to the backend, advances
 * it and retires finished voices. Voices ended by the system itself (finished, displaced, device
 * replaced) are reported back to their player, while StopVoice reports nothing because the player
 * asked for it.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/OpenALAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"

namespace tl {

// Tells a player that one of its voices is gone (it ended, or gave way to another).
struct AudioVoiceEnd {
    static void Tell(AudioSource* player, std::uint64_t voice) {
        if (player) player->VoiceEnded(voice);
    }
};

namespace {

struct Voice {
    // Not owned; AudioSource stops its voices in its destructor, which removes their entries
    // before the pointer dangles.
    AudioSource* player = nullptr;
    std::shared_ptr<AudioClip> clip;
    bool oneShot = false;
    float volumeScale = 1.0f;
    bool paused = false;
    VoiceParams params;
    std::size_t record = 0;  // absolute index into the record of plays
};

struct State {
    std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
    std::map<std::uint64_t, Voice> voices;  // by id: ids grow, so this is also start order
    std::uint64_t nextVoice = 1;
    int hook = 0;
    std::deque<AudioPlay> plays;
    std::size_t playsDropped = 0;  // plays that fell off the front of the record
    std::deque<Audio::ListenerChange> listenerChanges;
};

// Lives for the whole process: clips held in statics are released at exit and still
// reach it.
State& S() {
    static State* state = new State();
    return *state;
}

// Null once the play has left the record. With 10 plays dropped, a voice whose record is 12 finds
// its play at index 2, and one whose record is 9 gets null.
AudioPlay* RecordOf(const Voice& v) {
    State& s = S();
    if (v.record < s.playsDropped) return nullptr;
    const std::size_t i = v.record - s.playsDropped;
    return i < s.plays.size() ? &s.plays[i] : nullptr;
}

// A pitch that is not finite becomes 1, and such a volume becomes 0. Volume is clamped before
// scaling and again after: 0.5 with a scale of 3 gives 1.5, held at 1. Muting only drops the gain,
// so the voice keeps running. A one-shot does not loop, whatever the player's setting.
VoiceParams ParamsFor(const Voice& v) {
    const AudioSource& p = *v.player;
    VoiceParams out;
    out.pitch = std::isfinite(p.pitch) ? std::clamp(p.pitch, 0.0f, 3.0f) : 1.0f;
    const float volume = std::isfinite(p.volume) ? std::clamp(p.volume, 0.0f, 1.0f) : 0.0f;
    out.gain = p.mute ? 0.0f : std::clamp(volume * v.volumeScale, 0.0f, 1.0f);
    out.loop = !v.oneShot && p.loop;
    return out;
}

void Trim(auto& queue, std::size_t* dropped = nullptr) {
    while (queue.size() > Audio::kRecordLimit) {
        queue.pop_front();
        if (dropped) ++*dropped;
    }
}

// A hook id of 0 means none is installed. StartVoice calls this too, so voices are serviced even
// when Init was not called.
void EnsureHook() {
    State& s = S();
    if (s.hook) return;
    s.hook = Engine::Get().AddHook(Engine::Phase::EndOfFrame, [] { Audio::Service(); });
}

// The record is closed and the backend stopped while the entry still exists, because erasing it
// may release the last reference to the clip, whose destructor calls into the backend. Player and
// id are copied first, since the erase invalidates the iterator. Only Finished is reported here;
// callers that stop a voice on the system's behalf tell the player themselves.
void EndVoice(std::map<std::uint64_t, Voice>::iterator it, AudioPlay::End end) {
    State& s = S();
    if (AudioPlay* r = RecordOf(it->second)) {
        r->end = end;
        r->endTime = Time::unscaledTime();
    }
    s.backend->Stop(it->first);
    AudioSource* player = it->second.player;
    const std::uint64_t id = it->first;
    s.voices.erase(it);
    if (end == AudioPlay::End::Finished) AudioVoiceEnd::Tell(player, id);
}

void StopEverything() {
    State& s = S();
    while (!s.voices.empty()) {
        auto it = s.voices.begin();
        AudioSource* player = it->second.player;
        const std::uint64_t id = it->first;
        EndVoice(it, AudioPlay::End::Stopped);
        AudioVoiceEnd::Tell(player, id);
    }
}

}  // namespace

void Audio::Init(bool headless) {
    std::unique_ptr<AudioBackend> backend;
    if (headless) {
        backend = std::make_unique<SilentAudioBackend>();
        Log::Info("Audio: headless, sound is silent");
    } else {
        std::string why;
        backend = OpenALAudioBackend::Open(&why);
        if (backend) {
            Log::Info("Audio: playing through " + backend->name());
        } else {
            Log::Warning("Audio: " + why + ", sound is silent");
            backend = std::make_unique<SilentAudioBackend>();
        }
    }
    UseBackend(std::move(backend));
    EnsureHook();
}

void Audio::Shutdown() {
    UseBackend(std::make_unique<SilentAudioBackend>());
    State& s = S();
    if (s.hook) Engine::Get().RemoveHook(s.hook);
    s.hook = 0;
}

void Audio::UseBackend(std::unique_ptr<AudioBackend> backend) {
    State& s = S();
    // Voices must be stopped while the old backend is still in place, since EndVoice calls its
    // Stop. The new one is then given the current listener volume.
    StopEverything();
    s.backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    s.backend->SetListenerGain(AudioListener::volume());
}

std::string Audio::DeviceName() { return S().backend->name(); }
bool Audio::IsSilent() { return S().backend->silent(); }

const std::deque<AudioPlay>& Audio::Plays() { return S().plays; }
const std::deque<Audio::ListenerChange>& Audio::ListenerChanges() { return S().listenerChanges; }

std::vector<AudioPlay> Audio::PlaysOf(const AudioSource* player) {
    std::vector<AudioPlay> out;
    if (!player) return out;
    for (const AudioPlay& p : S().plays) {
        if (p.playerId == player->GetInstanceID()) out.push_back(p);
    }
    return out;
}

void Audio::ClearRecord() {
    State& s = S();
    // Counting the cleared plays as dropped keeps the absolute indexes of voices still sounding
    // from pointing at later plays.
    s.playsDropped += s.plays.size();
    s.plays.clear();
    s.listenerChanges.clear();
}

std::size_t Audio::VoiceCount() { return S().voices.size(); }

void Audio::Service() {
    State& s = S();
    for (auto& [id, v] : s.voices) {
        const VoiceParams p = ParamsFor(v);
        if (p == v.params) continue;
        v.params = p;
        s.backend->SetParams(id, p);
        if (AudioPlay* r = RecordOf(v)) {
            r->pitch = p.pitch;
            r->volume = p.gain;
            r->loop = p.loop;
        }
    }
    s.backend->Advance(Time::unscaledDeltaTime());
    for (auto it = s.voices.begin(); it != s.voices.end();) {
        // The successor is taken before EndVoice may erase the current entry. Paused voices are
        // passed over, so they are kept whatever the backend answers about them.
        auto next = std::next(it);
        if (!it->second.paused && !s.backend->IsPlaying(it->first)) EndVoice(it, AudioPlay::End::Finished);
        it = next;
    }
}

void Audio::ForgetClip(std::uint64_t clipId) { S().backend->ForgetClip(clipId); }

std::uint64_t Audio::StartVoice(AudioSource& player, std::shared_ptr<AudioClip> clip, bool oneShot,
                                float volumeScale) {
    State& s = S();
    EnsureHook();
    if (s.voices.size() >= kMaxVoices) {
        // Ids only grow, so the first one-shot in the map is the oldest. Main voices are not
        // displaced.
        auto oldest = std::find_if(s.voices.begin(), s.voices.end(), [](const auto& e) { return e.second.oneShot; });
        if (oldest == s.voices.end()) {
            Log::Warning("Audio: too many sounds at once, " + clip->name() + " on " + player.name() + " not played");
            return 0;
        }
        AudioSource* owner = oldest->second.player;
        const std::uint64_t id = oldest->first;
        EndVoice(oldest, AudioPlay::End::Stopped);
        AudioVoiceEnd::Tell(owner, id);
    }
    Voice v;
    v.player = &player;
    v.clip = std::move(clip);
    v.oneShot = oneShot;
    v.volumeScale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
    v.params = ParamsFor(v);
    // Used up even when the backend refuses; counting from 1 leaves 0 free to mean no voice.
    const std::uint64_t id = s.nextVoice++;
    if (!s.backend->Start(id, *v.clip, v.params)) {
        Log::Warning("Audio: could not play " + v.clip->name() + " on " + player.name());
        return 0;
    }
    AudioPlay r;
    r.voice = id;
    r.player = player.name();
    r.playerId = player.GetInstanceID();
    r.clip = v.clip->name();
    r.oneShot = oneShot;
    r.startTime = Time::unscaledTime();
    r.startFrame = Time::frameCount();
    r.pitch = v.params.pitch;
    r.volume = v.params.gain;
    r.loop = v.params.loop;
    // Taken before the push, so it is the new play's own index. With 4096 plays held and none
    // dropped it is 4096; Trim then drops one, and RecordOf finds the play at 4095, the last
    // place.
    v.record = s.playsDropped + s.plays.size();
    s.plays.push_back(std::move(r));
    Trim(s.plays, &s.playsDropped);
    s.voices.emplace(id, std::move(v));
    return id;
}

void Audio::StopVoice(std::uint64_t voice) {
    State& s = S();
    if (auto it = s.voices.find(voice); it != s.voices.end()) EndVoice(it, AudioPlay::End::Stopped);
}

void Audio::PauseVoice(std::uint64_t voice, bool paused) {
    State& s = S();
    auto it = s.voices.find(voice);
    if (it == s.voices.end() || it->second.paused == paused) return;
    it->second.paused = paused;
    s.backend->SetPaused(voice, paused);
    if (AudioPlay* r = RecordOf(it->second)) r->paused = paused;
}

bool Audio::IsSounding(std::uint64_t voice) {
    State& s = S();
    auto it = s.voices.find(voice);
    return it != s.voices.end() && !it->second.paused && s.backend->IsPlaying(voice);
}

double Audio::VoicePosition(std::uint64_t voice) {
    State& s = S();
    return s.voices.count(voice) ? s.backend->Position(voice) : 0.0;
}

std::shared_ptr<AudioClip> Audio::VoiceClip(std::uint64_t voice) {
    State& s = S();
    auto it = s.voices.find(voice);
    return it == s.voices.end() ? nullptr : it->second.clip;
}

void Audio::ListenerVolumeChanged(float volume) {
    State& s = S();
    s.backend->SetListenerGain(volume);
    s.listenerChanges.push_back(ListenerChange{Time::unscaledTime(), Time::frameCount(), volume});
    // No counter is passed, as nothing refers to listener changes by index.
    Trim(s.listenerChanges);
}

}  // namespace tl
