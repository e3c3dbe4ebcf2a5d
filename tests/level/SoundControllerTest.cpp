/*
 * Checks the sound controller from its stored mute setting to the clips its players start, using a
 * silent device that records each play. CreateDefault builds the controller with its players,
 * applies the stored setting to the listener volume and starts the background loop. Clicks and
 * jingles are one-shots that leave the player's clip alone, whereas the train sounds replace the
 * clip on one shared player. Later tests cover missing players and the Inspector paths, and the
 * last one measures the shipped sound files themselves.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/GlobalVariables.h"
#include "level/SoundController.h"
#include "level/SoundInspectorPaths.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Inspector.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TempFolder.h"

namespace {

using tl::AudioPlay;

// A controller built as the scenes build it, on the silent device, with a preference store
// of its own and the shipped sounds.
class SoundControllerTest : public audio_test::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        folder = test_support::NewTempFolder("trackline-sound");
        // The preferences must be open before a controller is created, because creation reads the
        // mute setting.
        tl::PlayerPrefs::Open(folder / "prefs.sqlite3");
        tl::AudioClips::SetFolder(TRACKLINE_SOURCE_DIR "/assets/sounds");
    }
    void TearDown() override {
        AudioTest::TearDown();
        // The store is closed after the audio teardown and before its folder is deleted, so the
        // database file is not removed while still open.
        tl::PlayerPrefs::Close();
        // With an error code the removal reports failure without throwing, so a leftover folder
        // cannot fail the test.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // The setting as stored, nothing when never set.
    std::optional<int> Stored() const {
        // The key is looked up first so that a setting never stored stays distinct from a stored
        // 0.
        if (!tl::PlayerPrefs::HasKey(GlobalVariables::sSoundsString)) return std::nullopt;
        return tl::PlayerPrefs::GetInt(GlobalVariables::sSoundsString);
    }
    static AudioPlay LastPlay(const tl::Ref<tl::AudioSource>& player) {
        const auto plays = tl::Audio::PlaysOf(player.get());
        EXPECT_FALSE(plays.empty());
        // Calling back() on an empty vector is undefined, so after recording the failure this
        // returns a default play, and the caller's own checks fail normally.
        return plays.empty() ? AudioPlay{} : plays.back();
    }

    std::filesystem::path folder;
};

TEST_F(SoundControllerTest, TogglingTwiceReturnsToTheStartAndNeverSetMeansSoundOn) {
    struct Case {
        std::optional<int> stored;
        float before, afterOne;
    };
    // Only a stored 1 means muted. A stored 7 therefore starts at volume 1, the first toggle mutes
    // and stores 1, and the second restores the volume and stores 0.
    const Case cases[] = {{std::nullopt, 1.0f, 0.0f}, {0, 1.0f, 0.0f}, {1, 0.0f, 1.0f}, {7, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "never set");
        // The previous case left a value behind, so the key is removed for the case that needs it
        // never set.
        tl::PlayerPrefs::DeleteKey(GlobalVariables::sSoundsString);
        if (c.stored) tl::PlayerPrefs::SetInt(GlobalVariables::sSoundsString, *c.stored);
        SoundController* sound = SoundController::CreateDefault();
        EXPECT_FLOAT_EQ(tl::AudioListener::volume(), c.before);
        sound->ChangeSoundState();
        EXPECT_FLOAT_EQ(tl::AudioListener::volume(), c.afterOne);
        // The stored number is the opposite of the volume: 1 for silence, 0 for sound.
        EXPECT_EQ(Stored(), c.afterOne == 0.0f ? 1 : 0);
        sound->ChangeSoundState();
        EXPECT_FLOAT_EQ(tl::AudioListener::volume(), c.before);
        tl::Destroy(sound->gameObject());
        // The frame lets the destruction take effect before the next case creates its controller.
        Frames(1);
    }
}

TEST_F(SoundControllerTest, CreationAppliesTheMuteAndStartsTheLoopWhichMutingOnlySilences) {
    // The setting is stored before creation, so the loop has to start while the listener is
    // already at volume 0.
    tl::PlayerPrefs::SetInt(GlobalVariables::sSoundsString, 1);
    SoundController* sound = SoundController::CreateDefault();
    EXPECT_FLOAT_EQ(tl::AudioListener::volume(), 0.0f);
    const AudioPlay bg = LastPlay(sound->_BGSource);
    EXPECT_EQ(bg.clip, "BackgroundMusic");
    EXPECT_TRUE(bg.loop);
    // One unmute and one mute, both while the loop is playing.
    sound->ChangeSoundState();
    sound->ChangeSoundState();
    Frames(60 * 10);
    EXPECT_TRUE(sound->_BGSource->isPlaying());
    // A restart would show up as a second recorded play, which isPlaying alone could not reveal.
    EXPECT_EQ(tl::Audio::PlaysOf(sound->_BGSource.get()).size(), 1u) << "the loop is never restarted by the mute";
}

TEST_F(SoundControllerTest, ClicksAndJinglesPlayOnceWithoutReplacingThePlayersClip) {
    SoundController* sound = SoundController::CreateDefault();
    sound->OnButtonClick();
    sound->OnButtonClick();
    sound->OnButtonClick2();
    sound->PlayLevelFailed();
    sound->PlayLevelComplete();
    struct Case {
        tl::Ref<tl::AudioSource> player;
        std::vector<std::string> clips;
    };
    const Case cases[] = {{sound->_ButtonSource, {"Click", "Click"}},
                          {sound->_ButtonSource2, {"Click2"}},
                          {sound->_LevelFailed, {"LevelFailed"}},
                          {sound->_LevelCompleted, {"LevelComplete"}}};
    for (const Case& c : cases) {
        std::vector<std::string> heard;
        // No frame runs between the calls and this check, so both clicks are still sounding and
        // appear in the order they were started.
        for (const auto& clip : c.player->PlayingOneShots()) heard.push_back(clip->name());
        EXPECT_EQ(heard, c.clips) << c.player->name();
        // A one-shot does not assign the player's clip, so overlapping clicks do not cut each
        // other off.
        EXPECT_EQ(c.player->clip, nullptr) << c.player->name();
    }
}

TEST_F(SoundControllerTest, RunningSoundsSwapTheTrainClipAndStartItAfresh) {
    SoundController* sound = SoundController::CreateDefault();
    struct Case {
        // A member function pointer lets one loop drive all the operations in the table order.
        void (SoundController::*op)();
        const char* clip;
        float pitch;
    };
    // The order matters. EngineSlow after the idle sound shows that the pitch returns from 0.2 to
    // 1, and EngineFast twice in a row shows that even the same clip is started again.
    const Case cases[] = {{&SoundController::playTrainCrowd, "StationCrowd", 1.0f},
                          {&SoundController::playTrainidle, "EngineIdle", 0.2f},
                          {&SoundController::TrainSlowSound, "EngineSlow", 1.0f},
                          {&SoundController::TrainFastSound, "EngineFast", 1.0f},
                          {&SoundController::TrainFastSound, "EngineFast", 1.0f},
                          {&SoundController::playTrainidle, "EngineIdle", 0.2f}};
    std::size_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        (sound->*c.op)();
        Frames(3);
        const auto plays = tl::Audio::PlaysOf(sound->_TrainSource.get());
        // Each operation must add exactly one play; a missing or doubled start makes the count
        // differ.
        ASSERT_EQ(plays.size(), ++count);
        EXPECT_EQ(plays.back().clip, c.clip);
        EXPECT_FLOAT_EQ(plays.back().pitch, c.pitch);
        EXPECT_TRUE(plays.back().loop);
        EXPECT_EQ(plays.back().end, AudioPlay::End::Playing);
        if (count > 1) {
            // The play before the newest one sits at count - 2, so at count 2 this is plays[0]. It
            // must have been stopped by the swap, or two train sounds would overlap.
            EXPECT_EQ(plays[count - 2].end, AudioPlay::End::Stopped);
        }
    }
}

TEST_F(SoundControllerTest, HornAndBrakeFollowTheirButtonsAndTheBrakeResetsTheRunningChoice) {
    SoundController* sound = SoundController::CreateDefault();
    // The returned members are pointers to the live flags. They are set to the opposite of what
    // the brake leaves behind, so the later checks cannot pass by chance.
    const auto flags = SoundController::LevelRunningSoundFlags();
    *flags.goingSlow = true;
    *flags.goingSpeed = false;
    *flags.crowdSnd = false;
    sound->StartHorn();
    sound->PlayBreakSound();
    EXPECT_EQ(LastPlay(sound->_HornSource).clip, "Horn");
    Frames(60 * 3);
    EXPECT_TRUE(sound->_HornSource->isPlaying()) << "the horn sounds for as long as the button is held";
    EXPECT_EQ(LastPlay(sound->_BreakSource).clip, "BrakeSqueal");
    EXPECT_FALSE(*flags.goingSlow);
    EXPECT_TRUE(*flags.goingSpeed);
    EXPECT_TRUE(*flags.crowdSnd);
    // Horn and brake are held sounds: each plays on until its own stop call.
    sound->StopHorn();
    sound->StopBreakSound();
    EXPECT_FALSE(sound->_HornSource->isPlaying());
    EXPECT_FALSE(sound->_BreakSource->isPlaying());
}

TEST_F(SoundControllerTest, AControllerWithoutACrashPlayerCrashesSilently) {
    SoundController* sound = SoundController::CreateDefault();
    sound->TrainCrash();
    // The crash is first heard with its player in place, so the silence below is known to come
    // from the missing player.
    EXPECT_EQ(LastPlay(sound->_TrainCrash).clip, "Crash");

    tl::Destroy(sound->_TrainCrash->gameObject());
    Frames(1);
    // Plays are counted over all players, so a crash sent to some other player would be noticed
    // too.
    const std::size_t plays = tl::Audio::Plays().size();
    sound->TrainCrash();
    EXPECT_EQ(tl::Audio::Plays().size(), plays);
    // Only this player may be absent without a log line; the bare controller below shows that
    // other missing players are named.
    EXPECT_FALSE(Logged("SoundController: no _TrainCrash"));

    // A bare controller: every operation is safe, and each missing player is named once.
    auto* bare = tl::GameObject::Create("Bare")->AddComponent<SoundController>();
    bare->OnButtonClick();
    bare->OnButtonClick();
    bare->TrainCrash();
    bare->playTrainidle();
    // None of the calls above uses the music player, so this line comes from creation trying to
    // start the background loop.
    EXPECT_TRUE(Logged("SoundController: no _BGSource"));
    EXPECT_TRUE(Logged("SoundController: no _TrainSource"));
    const auto lines = tl::Log::Lines(logStart);
    // Two clicks were made but one line is expected, which keeps a repeated action from flooding
    // the log.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "SoundController: no _ButtonSource"), 1);
}

TEST_F(SoundControllerTest, TheDriverReadsWhatEachPlayerIsPlaying) {
    RegisterSoundInspectorPaths();
    // The paths are registered, so this read fails because there is no controller to resolve them.
    EXPECT_FALSE(tl::Inspector::Get("SoundController._TrainSource.clip").ok) << "no controller yet";
    SoundController* sound = SoundController::CreateDefault();
    sound->playTrainidle();
    sound->OnButtonClick();
    Frames(1);
    EXPECT_EQ(tl::Inspector::Get("SoundController._TrainSource.clip").value, "EngineIdle");
    EXPECT_EQ(tl::Inspector::Get("SoundController._TrainSource.isPlaying").value, true);
    EXPECT_FLOAT_EQ(tl::Inspector::Get("SoundController._TrainSource.pitch").value.get<float>(), 0.2f);
    EXPECT_EQ(tl::Inspector::Get("SoundController._TrainSource.loop").value, true);
    EXPECT_FLOAT_EQ(tl::Inspector::Get("SoundController._BGSource.volume").value.get<float>(), 0.35f);
    // The click was a one-shot, so the clip reads as null and the sound is listed under oneShots
    // instead.
    EXPECT_EQ(tl::Inspector::Get("SoundController._ButtonSource.clip").value, nullptr);
    EXPECT_EQ(tl::Inspector::Get("SoundController._ButtonSource.oneShots").value, nlohmann::json::array({"Click"}));
    EXPECT_EQ(tl::Inspector::Get("SoundController.TrainCrowd").value, "StationCrowd");
    EXPECT_EQ(tl::Inspector::Get("Audio.device").value, "silent");
    // Plays are listed in starting order, so the click, started after the idle loop, comes last.
    EXPECT_EQ(tl::Inspector::Get("Audio.plays").value.back()["clip"], "Click");
    // A whole number must be accepted for a fractional field, since JSON writes 0 without a
    // decimal point.
    EXPECT_TRUE(tl::Inspector::Set("AudioListener.volume", 0).ok);
    EXPECT_FLOAT_EQ(tl::AudioListener::volume(), 0.0f);
    EXPECT_TRUE(tl::Inspector::Set("SoundController._TrainSource.pitch", 1.5).ok);
    EXPECT_FLOAT_EQ(sound->_TrainSource->pitch, 1.5f);
}

// The shipped sounds: each loads, stays clear of full scale, sits at a sensible level, and
// the loops join without a step.
TEST_F(SoundControllerTest, ShippedSoundsAreCleanAndTheLoopsJoin) {
    struct Case {
        const char* name;
        bool loops;
    };
    // The flag marks the clips whose end must lead back into their start; the others are spared
    // the join check.
    const Case cases[] = {{"EngineIdle", true},    {"EngineSlow", true},  {"EngineFast", true},  {"StationCrowd", true},
                          {"BackgroundMusic", true}, {"Horn", false},     {"BrakeSqueal", false}, {"Click", false},
                          {"Click2", false},       {"Crash", false},      {"LevelComplete", false}, {"LevelFailed", false},
                          {"Points", false},       {"CrossingBell", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = tl::AudioClips::Get(c.name);
        ASSERT_TRUE(clip);
        const auto& s = clip->pcm();
        ASSERT_GT(s.size(), 100u);
        double sum = 0;
        int peak = 0;
        std::vector<int> steps;
        for (std::size_t i = 0; i < s.size(); ++i) {
            sum += static_cast<double>(s[i]) * s[i];
            peak = std::max(peak, std::abs(static_cast<int>(s[i])));
            // The distance between neighbouring samples is collected to learn how large a step is
            // normal for this clip.
            if (i > 0) steps.push_back(std::abs(s[i] - s[i - 1]));
        }
        // Root mean square level in decibels relative to the 16-bit full scale of 32768. A steady
        // amplitude of about 3277, a tenth of full scale, gives -20, inside the allowed band.
        const double rmsDb = 20 * std::log10(std::sqrt(sum / static_cast<double>(s.size())) / 32768.0);
        EXPECT_LT(peak, 32000) << "too close to clipping";
        EXPECT_GT(peak, 16000) << "too quiet";
        EXPECT_GT(rmsDb, -26.0);
        EXPECT_LT(rmsDb, -10.0);
        if (c.loops) {
            std::sort(steps.begin(), steps.end());
            // The 99.9th percentile of the sorted steps. With 10000 steps this is index 9990, so
            // the nine largest jumps do not raise the limit.
            const int usual = steps[steps.size() * 999 / 1000];
            // When the clip repeats, the first sample follows the last, so their difference is the
            // step heard at the join.
            EXPECT_LE(std::abs(s.front() - s.back()), usual) << "the loop steps at its join";
        }
    }
}

}  // namespace
