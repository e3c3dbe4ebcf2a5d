/*
 * Drives audio players through frames of game time and checks them from two sides: what the
 * AudioSource says of itself (isPlaying, time) and what tl::Audio recorded of each play (clip,
 * pitch, volume, how it ended). Fields changed on a playing source are checked after a frame has
 * run, while Play, Stop and the listener's volume are checked straight away. The tests share the
 * engine's time scale and a fixed number of voices, so those that alter them put them back or use
 * them up on purpose.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/AudioTestSupport.h"
#include "platform/scene/GameObject.h"

namespace {

using audio_test::AudioTest;
using audio_test::Clip;
using tl::AudioPlay;

TEST_F(AudioTest, OneShotsOverlapAndLeaveTheClipAlonePlayRestartsIt) {
    tl::AudioSource* p = Player("Buttons");
    auto own = Clip("Own", 2.0);
    auto click = Clip("Click", 0.5);
    p->clip = own;

    p->PlayOneShot(click);
    // Keeps the clicks apart in age: at the restart below the first is 36 frames old and the
    // second 30, so only the first has finished.
    Frames(6);
    p->PlayOneShot(click);
    EXPECT_EQ(p->clip, own);
    EXPECT_EQ(p->PlayingOneShots().size(), 2u) << "the second click must not cut the first";
    EXPECT_TRUE(p->isPlaying());

    p->Play();
    Frames(30);
    p->Play();  // restart: the first run of the clip stops, the clicks play on
    const auto plays = tl::Audio::PlaysOf(p);
    // Plays are listed in the order they began: two clicks, then the two runs of the clip. The
    // restart adds a fourth entry and leaves the third in place, marked as stopped.
    ASSERT_EQ(plays.size(), 4u);
    EXPECT_TRUE(plays[0].oneShot && plays[1].oneShot);
    EXPECT_EQ(plays[0].end, AudioPlay::End::Finished);  // 0.5 s had passed by the restart
    EXPECT_EQ(plays[1].end, AudioPlay::End::Playing);
    EXPECT_EQ(plays[2].clip, "Own");
    EXPECT_EQ(plays[2].end, AudioPlay::End::Stopped);
    EXPECT_EQ(plays[3].clip, "Own");
    EXPECT_EQ(plays[3].end, AudioPlay::End::Playing);
    EXPECT_EQ(plays[3].player, "Buttons");
    EXPECT_NEAR(p->time(), 0.0, 1e-9);

    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    // Stop reaches the one-shots as well as the clip, so the second click may not be left playing.
    for (const AudioPlay& r : tl::Audio::PlaysOf(p)) EXPECT_NE(r.end, AudioPlay::End::Playing) << r.clip;
}

TEST_F(AudioTest, AClipEndsAfterItsLengthOverItsPitchUnlessItLoops) {
    struct Case {
        double length;
        float pitch;
        bool loop;
        double heardFor;  // seconds of unscaled time; <0: never ends
    };
    // Time heard is length over pitch: 1.0 s at pitch 2 lasts 0.5 s, and 0.2 s at pitch 0.2 lasts
    // 1.0 s.
    const Case cases[] = {{1.0, 1.0f, false, 1.0}, {1.0, 2.0f, false, 0.5}, {0.2, 0.2f, false, 1.0}, {0.5, 1.0f, true, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " pitch " << c.pitch << " loop " << c.loop);
        tl::Audio::ClearRecord();
        tl::AudioSource* p = Player();
        p->clip = Clip("C", c.length);
        p->pitch = c.pitch;
        p->loop = c.loop;
        tl::Time::SetTimeScale(0.0f);  // paused game: sound runs on
        p->Play();
        if (c.heardFor < 0) {
            // Six times the length of the 0.5 s clip, so only looping can keep it going.
            Seconds(3.0);
            EXPECT_TRUE(p->isPlaying());
        } else {
            // Looks just before and just after the end: for the 0.5 s case it still plays at 0.45
            // s and is over at 0.55 s.
            Seconds(c.heardFor - 0.05);
            EXPECT_TRUE(p->isPlaying());
            Seconds(0.1);
            EXPECT_FALSE(p->isPlaying());
            const AudioPlay r = tl::Audio::PlaysOf(p).at(0);
            EXPECT_EQ(r.end, AudioPlay::End::Finished);
            // An end is only noticed on a frame, so the recorded span may miss the exact length by
            // up to a frame and a half.
            EXPECT_NEAR(r.endTime - r.startTime, c.heardFor, 1.5 / 60.0);
            EXPECT_FLOAT_EQ(r.pitch, c.pitch);
        }
        // The time scale is global and would stay at zero for whatever runs next.
        tl::Time::SetTimeScale(1.0f);
        tl::Destroy(p->gameObject());
        Frames(1);
    }
}

TEST_F(AudioTest, ChangesToPitchVolumeAndLoopAreFollowedWhilePlaying) {
    tl::AudioSource* p = Player();
    p->clip = Clip("Run", 1.0);
    p->volume = 0.5f;
    p->Play();
    // Set after Play, so the new values can reach the sound only if the source is followed while
    // it runs.
    p->pitch = 5.0f;  // beyond what a player does: held at 3
    p->volume = 0.25f;
    p->loop = true;
    Frames(1);
    const AudioPlay r = tl::Audio::PlaysOf(p).at(0);
    EXPECT_FLOAT_EQ(r.pitch, 3.0f);
    EXPECT_FLOAT_EQ(r.volume, 0.25f);
    EXPECT_TRUE(r.loop);
    p->mute = true;
    Frames(1);
    // Mute shows as volume 0 in the record, though the source's own volume field was left at 0.25.
    EXPECT_FLOAT_EQ(tl::Audio::PlaysOf(p).at(0).volume, 0.0f);
    // At pitch 3 the 1 s clip lasts a third of a second, so without the loop it would be long
    // over.
    Seconds(2.0);
    EXPECT_TRUE(p->isPlaying()) << "it was set to loop while playing";
}

TEST_F(AudioTest, PauseHoldsThePlaceAndDisablingOrDestroyingStops) {
    tl::AudioSource* p = Player();
    p->clip = Clip("Long", 5.0);
    p->Play();
    Seconds(1.0);
    p->Pause();
    const double at = p->time();
    EXPECT_FALSE(p->isPlaying());
    Seconds(1.0);
    EXPECT_DOUBLE_EQ(p->time(), at);
    EXPECT_TRUE(tl::Audio::PlaysOf(p).at(0).paused);
    p->UnPause();
    Seconds(0.5);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_GT(p->time(), at);

    p->gameObject()->SetActive(false);
    // Entry 0 is the first run. The Play after reactivation starts a second one and leaves this
    // entry as it was.
    EXPECT_EQ(tl::Audio::PlaysOf(p).at(0).end, AudioPlay::End::Stopped);
    p->gameObject()->SetActive(true);
    p->Play();
    tl::AudioSource* other = Player("Other");
    other->clip = p->clip;
    other->Play();
    tl::Destroy(other->gameObject());
    Frames(1);
    // The one voice left is the second run of the first player; the destroyed player must have
    // given its own back.
    EXPECT_EQ(tl::Audio::VoiceCount(), 1u);
}

TEST_F(AudioTest, ThePlayerOnAwakeStartsWhenBuiltInABatch) {
    tl::AudioSource* p = nullptr;
    {
        // The player is awake only once the batch closes, so playOnAwake, set after the component
        // is made, still counts. No frame runs before the check below.
        tl::Engine::Batch batch;
        p = Player("Music");
        p->clip = Clip("Loop", 1.0);
        p->loop = true;
        p->playOnAwake = true;
    }
    EXPECT_TRUE(p->isPlaying());
    tl::AudioSource* q = Player("Quiet");
    q->clip = Clip("Loop", 1.0);
    EXPECT_FALSE(q->isPlaying()) << "players do not start by themselves unless asked";
}

TEST_F(AudioTest, NothingToPlayIsLoggedAndPlaysNothing) {
    tl::AudioSource* p = Player("Empty");
    p->Play();
    p->PlayOneShot(nullptr);
    EXPECT_TRUE(Logged("AudioSource Empty: no clip to play"));
    p->clip = Clip("C", 1.0);
    // The clip is set first, so that being disabled is the only reason left to refuse.
    p->SetEnabled(false);
    p->Play();
    EXPECT_TRUE(Logged("AudioSource Empty: cannot play while inactive or disabled"));
    EXPECT_TRUE(tl::Audio::Plays().empty());
}

TEST_F(AudioTest, WhenEveryVoiceIsTakenTheOldestOneShotGivesWay) {
    tl::AudioSource* shots = Player("Shots");
    auto click = Clip("Click", 5.0);
    for (std::size_t i = 0; i < tl::Audio::kMaxVoices; ++i) shots->PlayOneShot(click);
    // One more than there are voices. The count stays at the maximum because the first click is
    // stopped to make room; no frame has run, so it cannot have ended by itself.
    shots->PlayOneShot(click);
    EXPECT_EQ(tl::Audio::VoiceCount(), tl::Audio::kMaxVoices);
    EXPECT_EQ(tl::Audio::Plays().front().end, AudioPlay::End::Stopped);
    EXPECT_EQ(shots->PlayingOneShots().size(), tl::Audio::kMaxVoices);

    // Players' own clips never give way: with every voice one, a new sound is refused.
    tl::Destroy(shots->gameObject());
    // Lets the destroyed player's voices come free; the loop below needs every one of them.
    Frames(1);
    for (std::size_t i = 0; i < tl::Audio::kMaxVoices; ++i) {
        tl::AudioSource* p = Player("Loop");
        p->clip = click;
        p->Play();
    }
    tl::AudioSource* late = Player("Late");
    late->clip = click;
    late->Play();
    EXPECT_FALSE(late->isPlaying());
    EXPECT_TRUE(Logged("Audio: too many sounds at once, Click on Late not played"));
}

TEST_F(AudioTest, TheListenerVolumeIsClampedAppliedAtOnceAndRecorded) {
    tl::AudioSource* p = Player();
    p->clip = Clip("Loop", 1.0);
    p->loop = true;
    p->Play();
    struct Case {
        float set, expected;
    };
    const Case cases[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.5f, 1.0f}, {-1.0f, 0.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        // No frame runs between setting and reading, so the clamped value must be in force at
        // once.
        tl::AudioListener::SetVolume(c.set);
        EXPECT_FLOAT_EQ(tl::AudioListener::volume(), c.expected) << c.set;
        EXPECT_FLOAT_EQ(tl::Audio::ListenerChanges().back().volume, c.expected);
    }
    // Every call is recorded, even one that changes nothing: -1 and NaN both give 0 in a row and
    // still make two entries.
    EXPECT_EQ(tl::Audio::ListenerChanges().size(), std::size(cases));
    EXPECT_TRUE(p->isPlaying()) << "muting silences players without stopping them";
}

}  // namespace
