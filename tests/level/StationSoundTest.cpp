#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "level/SoundController.h"
#include "level/StationTestFixture.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "train/TrainMovementScript.h"

namespace {

// The train's running sound as the controller picks it from the speed, on the silent device.
class RunningSoundTest : public StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        tl::Audio::Init(true);
        saved = {GamePlayManager::goingSlow, GamePlayManager::goingSpeed, GamePlayManager::crowdSnd};
        tl::Engine::Batch batch;
        tl::GameObject* g = tl::GameObject::Create("SoundController");
        sound = g->AddComponent<SoundController>();
        sound->_TrainSource = tl::GameObject::Create("_TrainSource", g)->AddComponent<tl::AudioSource>();
        auto clip = [](const char* name) { return tl::AudioClip::Create(name, 1, 1000, std::vector<std::int16_t>(1000)); };
        sound->TrainSlow = clip("slow");
        sound->TrainSpeed = clip("fast");
        sound->Trainidle = clip("idle");
        tl::GameObject* t = tl::GameObject::Create("Train");
        t->SetActive(false);
        train = t->AddComponent<TrainMovementScript>();
        TrainMovementScript::SetInstance(train);
    }
    void TearDown() override {
        TrainMovementScript::SetInstance(nullptr);
        GamePlayManager::goingSlow = saved[0];
        GamePlayManager::goingSpeed = saved[1];
        GamePlayManager::crowdSnd = saved[2];
        StationTest::TearDown();
    }
    // The clip the train player holds after the controller saw this speed ("" for none).
    std::string At(float speed) {
        train->m_fTrainSpeed = speed;
        gpm->screen.UpdatedSpeed();
        const auto& clip = sound->_TrainSource->clip;
        return clip ? clip->name() : "";
    }

    SoundController* sound = nullptr;
    TrainMovementScript* train = nullptr;
    std::array<bool, 3> saved{};
};

TEST_F(RunningSoundTest, TheSoundChangesOnlyWhenTheSpeedEntersAnotherBand) {
    struct Case {
        bool slow, fast, crowd;          // flags left by the previous level
        std::vector<float> speeds;
        std::vector<std::string> clips;  // the clip after each speed
    };
    const Case cases[] = {
        // A fresh start: slow from 1, fast from 50, idle again once stopped.
        {false, false, false, {0, 1, 30, 49, 50, 80, 50, 49, 0, 0}, {"", "slow", "slow", "slow", "fast", "fast", "fast", "slow", "idle", "idle"}},
        // Still "slow" from the previous level: no slow sound until the train has reached 50 or stopped.
        {true, false, true, {30, 45, 50, 30}, {"", "", "fast", "slow"}},
        {true, false, true, {30, 0, 20}, {"", "idle", "slow"}},
        // Stopping after a fast stretch plays idle only if the slow band was passed on the way.
        {false, true, false, {0, 60}, {"", ""}},
    };
    for (const Case& c : cases) {
        GamePlayManager::goingSlow = c.slow;
        GamePlayManager::goingSpeed = c.fast;
        GamePlayManager::crowdSnd = c.crowd;
        sound->_TrainSource->clip = nullptr;
        for (std::size_t i = 0; i < c.speeds.size(); ++i)
            EXPECT_EQ(At(c.speeds[i]), c.clips[i]) << "step " << i << " at " << c.speeds[i];
    }
}

}  // namespace
