/*
 * Plays each voice on an OpenAL source fed from one buffer per clip. Start finds or uploads the
 * clip's buffer, takes a source from the free list or generates one, and files it under the voice
 * id. The other calls that take a voice id look it up there, and an unknown id changes nothing and
 * reads as not playing at position 0. A sound that has run out keeps its source until Stop puts it
 * back in the pool. OpenAL holds an error until it is read, so Start clears it before the steps it
 * checks.
 */
#include "platform/audio/OpenALAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "platform/scene/Log.h"

namespace tl {

// createdSources counts generated sources, whether free or in use, and does not go down when one
// is returned to freeSources.
struct OpenALAudioBackend::State {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string deviceName;
    std::vector<ALuint> freeSources;
    std::size_t createdSources = 0;
    std::unordered_map<VoiceId, ALuint> voices;
    std::unordered_map<std::uint64_t, ALuint> buffers;  // by clip id
};

namespace {

void Apply(ALuint source, const VoiceParams& p) {
    // OpenAL stalls a source at pitch 0 and refuses negative pitch; the front end keeps
    // pitch within 0..3.
    alSourcef(source, AL_PITCH, std::max(p.pitch, 0.0f));
    alSourcef(source, AL_GAIN, std::clamp(p.gain, 0.0f, 1.0f));
    alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
}

}  // namespace

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::Open(std::string* why) {
    auto s = std::make_unique<State>();
    s->device = alcOpenDevice(nullptr);
    if (!s->device) {
        if (why) *why = "no sound device";
        return nullptr;
    }
    s->context = alcCreateContext(s->device, nullptr);
    // The al calls act on the current context, so this has to succeed before any of them is made.
    if (!s->context || alcMakeContextCurrent(s->context) != ALC_TRUE) {
        if (why) *why = "the sound device refused a context";
        // The context goes before the device: alcCloseDevice fails while the device still has
        // contexts.
        if (s->context) alcDestroyContext(s->context);
        alcCloseDevice(s->device);
        return nullptr;
    }
    const ALCchar* name = nullptr;
    if (alcIsExtensionPresent(s->device, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE)
        name = alcGetString(s->device, ALC_ALL_DEVICES_SPECIFIER);
    if (!name) name = alcGetString(s->device, ALC_DEVICE_SPECIFIER);
    s->deviceName = name ? name : "default";
    alListenerf(AL_GAIN, 1.0f);
    // Drops whatever error the setup left behind.
    alGetError();
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(std::move(s)));
}

OpenALAudioBackend::OpenALAudioBackend(std::unique_ptr<State> state) : s_(std::move(state)) {}

OpenALAudioBackend::~OpenALAudioBackend() {
    // Sources are detached and deleted before the buffers below, because OpenAL refuses to delete
    // a buffer that a source still uses.
    for (auto& [voice, source] : s_->voices) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        s_->freeSources.push_back(source);
    }
    s_->voices.clear();
    if (!s_->freeSources.empty())
        alDeleteSources(static_cast<ALsizei>(s_->freeSources.size()), s_->freeSources.data());
    for (auto& [clip, buffer] : s_->buffers) alDeleteBuffers(1, &buffer);
    // A context must not be current when it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s_->context);
    alcCloseDevice(s_->device);
}

std::string OpenALAudioBackend::name() const { return "OpenAL (" + s_->deviceName + ")"; }

bool OpenALAudioBackend::Start(VoiceId voice, const AudioClip& clip, const VoiceParams& params) {
    if (clip.samples() == 0) return false;
    alGetError();
    ALuint buffer = 0;
    if (auto it = s_->buffers.find(clip.id()); it != s_->buffers.end()) {
        buffer = it->second;
    } else {
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) {
            Log::Warning("Audio: no buffer for " + clip.name());
            return false;
        }
        // The size is in bytes: 1000 samples make 2000.
        alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.pcm().data(),
                     static_cast<ALsizei>(clip.pcm().size() * sizeof(std::int16_t)), clip.frequency());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            Log::Warning("Audio: the sound device refused " + clip.name());
            return false;
        }
        // Stored only after the upload succeeded, so a refused clip is tried again the next time
        // it is started.
        s_->buffers[clip.id()] = buffer;
    }
    ALuint source = 0;
    if (!s_->freeSources.empty()) {
        source = s_->freeSources.back();
        s_->freeSources.pop_back();
    } else if (s_->createdSources < kMaxSources) {
        alGenSources(1, &source);
        // The device may run out before kMaxSources is reached; the failed attempt is not counted.
        if (alGetError() != AL_NO_ERROR) return false;
        ++s_->createdSources;
        // Heard as recorded: attached to the listener, no fall-off with distance.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    } else {
        return false;
    }
    // A reused source keeps its earlier settings. The placement set at creation still holds, while
    // pitch, gain and looping are the previous voice's until Apply replaces them.
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(source, params);
    alSourcePlay(source);
    // One check covers attaching, parameters and playing. On failure the source returns to the
    // pool and no voice is recorded.
    if (alGetError() != AL_NO_ERROR) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        s_->freeSources.push_back(source);
        return false;
    }
    s_->voices[voice] = source;
    return true;
}

void OpenALAudioBackend::Stop(VoiceId voice) {
    auto it = s_->voices.find(voice);
    if (it == s_->voices.end()) return;
    alSourceStop(it->second);
    alSourcei(it->second, AL_BUFFER, 0);
    s_->freeSources.push_back(it->second);
    s_->voices.erase(it);
}

void OpenALAudioBackend::SetPaused(VoiceId voice, bool paused) {
    auto it = s_->voices.find(voice);
    if (it == s_->voices.end()) return;
    if (paused) {
        alSourcePause(it->second);
    } else {
        ALint state = 0;
        alGetSourcei(it->second, AL_SOURCE_STATE, &state);
        // Only a paused source is resumed: alSourcePlay on one that is playing would restart it
        // from the beginning, and on a finished one would play it again.
        if (state == AL_PAUSED) alSourcePlay(it->second);
    }
}

void OpenALAudioBackend::SetParams(VoiceId voice, const VoiceParams& params) {
    if (auto it = s_->voices.find(voice); it != s_->voices.end()) Apply(it->second, params);
}

bool OpenALAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = s_->voices.find(voice);
    if (it == s_->voices.end()) return false;
    ALint state = 0;
    alGetSourcei(it->second, AL_SOURCE_STATE, &state);
    // Paused counts as playing here, so a held voice is not mistaken for one that has ended.
    return state == AL_PLAYING || state == AL_PAUSED;
}

double OpenALAudioBackend::Position(VoiceId voice) const {
    auto it = s_->voices.find(voice);
    if (it == s_->voices.end()) return 0.0;
    ALfloat seconds = 0.0f;
    // The offset is measured within the buffer, so it starts over with each pass of a loop.
    alGetSourcef(it->second, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenALAudioBackend::SetListenerGain(float gain) { alListenerf(AL_GAIN, std::clamp(gain, 0.0f, 1.0f)); }

void OpenALAudioBackend::ForgetClip(std::uint64_t clipId) {
    auto it = s_->buffers.find(clipId);
    // A clip that was never uploaded has no buffer to release.
    if (it == s_->buffers.end()) return;
    alDeleteBuffers(1, &it->second);
    s_->buffers.erase(it);
}

}  // namespace tl
