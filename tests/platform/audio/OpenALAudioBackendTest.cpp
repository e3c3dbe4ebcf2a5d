#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/AudioTestSupport.h"
#include "platform/audio/OpenALAudioBackend.h"
#include "platform/scene/GameObject.h"

namespace {

using audio_test::AudioTest;

// OpenAL Soft's null output mixes in real time without a sound card, so the real device
// code runs here without making a noise on a developer's machine.
std::unique_ptr<tl::OpenALAudioBackend> NullDevice(std::string* why) {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    return tl::OpenALAudioBackend::Open(why);
}

TEST_F(AudioTest, OpenALPlaysOneShotsAndLoopsAndRetiresWhatEnded) {
    std::string why;
    auto device = NullDevice(&why);
    if (!device) GTEST_SKIP() << "OpenAL null device unavailable: " << why;
    tl::Audio::UseBackend(std::move(device));
    EXPECT_FALSE(tl::Audio::IsSilent());

    tl::AudioSource* p = Player("Real");
    p->clip = audio_test::Clip("Loop", 0.2, 22050);
    p->loop = true;
    p->Play();
    p->PlayOneShot(audio_test::Clip("Tick", 0.05, 22050));
    EXPECT_TRUE(p->isPlaying());
    ASSERT_EQ(tl::Audio::PlaysOf(p).size(), 2u);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (tl::Audio::PlaysOf(p)[1].end == tl::AudioPlay::End::Playing && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Frames(1);
    }
    EXPECT_EQ(tl::Audio::PlaysOf(p)[1].end, tl::AudioPlay::End::Finished);
    EXPECT_TRUE(p->isPlaying()) << "the loop plays on";
    p->Pause();
    EXPECT_FALSE(p->isPlaying());
    p->UnPause();
    EXPECT_TRUE(p->isPlaying());
    p->Stop();
    EXPECT_FALSE(p->isPlaying());

    // Sources are pooled: many more sounds than the pool holds, one after another.
    for (int i = 0; i < 100; ++i) p->Play();
    EXPECT_TRUE(p->isPlaying());
    tl::Audio::Init(true);
    EXPECT_TRUE(tl::Audio::IsSilent());
    EXPECT_EQ(tl::Audio::PlaysOf(p).back().end, tl::AudioPlay::End::Stopped) << "changing device stops its voices";
}

}  // namespace
