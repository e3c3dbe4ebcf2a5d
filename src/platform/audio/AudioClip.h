#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tl {

// A sound held in memory: 16-bit PCM, mono or stereo (interleaved), at its own sample
// rate. Clips are shared: players, the clip registry and the sound device hold the same
// one, and the device's copy of the samples goes when the last holder lets go.
class AudioClip {
public:
    // Refuses (answers nullptr) a channel count other than 1 or 2, a rate outside
    // 1..384000 Hz, or a sample count that is not a whole number of frames.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::vector<std::int16_t> pcm);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Frames: samples per channel.
    std::size_t samples() const { return channels_ > 0 ? pcm_.size() / static_cast<std::size_t>(channels_) : 0; }
    // Seconds at normal pitch.
    double length() const { return frequency_ > 0 ? static_cast<double>(samples()) / frequency_ : 0.0; }
    const std::vector<std::int16_t>& pcm() const { return pcm_; }
    // Unique for the life of the process; the sound device keys its buffers by it.
    std::uint64_t id() const { return id_; }

private:
    AudioClip() = default;

    std::string name_;
    int channels_ = 1;
    int frequency_ = 0;
    std::vector<std::int16_t> pcm_;
    std::uint64_t id_ = 0;
};

}  // namespace tl
