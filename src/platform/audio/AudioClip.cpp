/*
 * Builds validated clips and tells the audio system when one is destroyed.
 */
#include "platform/audio/AudioClip.h"

#include <atomic>

#include "platform/audio/Audio.h"

namespace tl {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<std::int16_t> pcm) {
    if (channels < 1 || channels > 2 || frequency < 1 || frequency > 384000) return nullptr;
    if (pcm.size() % static_cast<std::size_t>(channels) != 0) return nullptr;
    // Atomic, so clips made on several threads get distinct ids; refused input returns earlier and
    // uses none up.
    static std::atomic<std::uint64_t> next{1};
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->pcm_ = std::move(pcm);
    clip->id_ = next++;
    return clip;
}

AudioClip::~AudioClip() { Audio::ForgetClip(id_); }

}  // namespace tl
