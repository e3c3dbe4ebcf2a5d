#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "support/EngineFixture.h"

namespace audio_test {

// A clip of silence `seconds` long: the silent device only needs its length.
inline std::shared_ptr<tl::AudioClip> Clip(const std::string& name, double seconds, int rate = 1000) {
    return tl::AudioClip::Create(name, 1, rate, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * rate)));
}

// Every test runs on the silent device with an empty record and the listener at full volume.
class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tl::Audio::Init(true);
        tl::AudioListener::SetVolume(1.0f);
        tl::Audio::ClearRecord();
    }
    void TearDown() override {
        EngineTest::TearDown();
        tl::AudioListener::SetVolume(1.0f);
        tl::Audio::ClearRecord();
    }

    tl::AudioSource* Player(const std::string& name = "Player") {
        return tl::GameObject::Create(name)->AddComponent<tl::AudioSource>();
    }
    // Runs frames of 1/60 s until `seconds` of unscaled time have passed.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
};

}  // namespace audio_test
