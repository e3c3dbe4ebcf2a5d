/*
 * Checks two kinds of railway signal: one with lamps and one with a moving arm. The lamp signal
 * turns red on an alert and green when crossing traffic enters its release zone; the semaphore
 * clears itself by a timer. In both, going green switches off the breach zone and lights a glow
 * that goes dark after five seconds. The tests set up the starting aspect, run a first frame so
 * that it takes effect, and then drive the signal by calls, physics steps or elapsed frames.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTestSupport.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "world/AITrainSignalHandler.h"
#include "world/TrainSignalController.h"
#include "world/TrainSignalHandler.h"

namespace {

// A light signal as a level has it: lamps and glows under the signal object (whose box is
// the alert zone), a breach zone and a release zone on the crossing traffic's path.
class LightSignalTest : public PhysicsTest {
protected:
    // The lamps and glows are created active, so one that is dark after the first frame was
    // switched off by the signal or by the test.
    void SetUp() override {
        PhysicsTest::SetUp();
        tl::Tween::Reset();
        tl::GameObject* root = tl::GameObject::Create("Signal_S1");
        ownBox = root->AddComponent<tl::BoxCollider>();
        ownBox->SetIsTrigger(true);
        signal = root->AddComponent<TrainSignalHandler>();
        red = tl::GameObject::Create("SignalRed", root);
        green = tl::GameObject::Create("SignalGreen", root);
        redGlow = tl::GameObject::Create("RedGlow", root);
        greenGlow = tl::GameObject::Create("GreenGlow", root);
        signal->mg_signalRed = red;
        signal->mg_signalGreen = green;
        // The order matters: the red glow comes first and the green one second.
        signal->SignalEffect = {redGlow, greenGlow};
        breach = Box("TrainSignalAlertExit_S1", glm::vec3(0, 0, 40), glm::vec3(4), true)->GetComponent<tl::BoxCollider>();
        entry = Box("TrainSignalAlert_S1", glm::vec3(0, 0, -160), glm::vec3(4), true)->GetComponent<tl::BoxCollider>();
        tl::GameObject* releaseZone = Box("AISignalRelease_S1", glm::vec3(50, 0, 0), glm::vec3(4), true);
        release = releaseZone->AddComponent<AITrainSignalHandler>();
        // The link runs both ways: the zone needs the signal to release it, and the signal needs
        // the zone's collider to arm it again on a reset.
        release->_trainSignalHandler = signal;
        signal->_trainAlertExitCollider = breach;
        signal->_trainAlertEntryCollider = entry;
        signal->AISignalCollider = releaseZone->GetComponent<tl::BoxCollider>();
    }
    // Tweens go first, while the objects they act on still exist; one still pending would
    // otherwise reach into a scene that is gone.
    void TearDown() override {
        tl::Tween::Reset();
        PhysicsTest::TearDown();
    }
    // Lamps and glows as "red lamp, green lamp, red glow, green glow".
    std::vector<bool> Lights() const {
        return {red->activeSelf(), green->activeSelf(), redGlow->activeSelf(), greenGlow->activeSelf()};
    }

    TrainSignalHandler* signal = nullptr;
    AITrainSignalHandler* release = nullptr;
    tl::BoxCollider* ownBox = nullptr;
    tl::BoxCollider* breach = nullptr;
    tl::BoxCollider* entry = nullptr;
    tl::GameObject* red = nullptr;
    tl::GameObject* green = nullptr;
    tl::GameObject* redGlow = nullptr;
    tl::GameObject* greenGlow = nullptr;
};

TEST_F(LightSignalTest, ARedSignalStartsWithItsRedLampAndNoGlow) {
    Frames(1);
    EXPECT_EQ(Lights(), (std::vector<bool>{true, false, false, false}));
}

// A green start leaves the lamps as they are, so the test darkens the red one itself. The glows
// are still switched off.
TEST_F(LightSignalTest, AGreenSignalStartsWithTheLampsTheSceneGaveIt) {
    signal->mCurrentSignal = e_TRAIN_SIGNAL::Green;
    red->SetActive(false);
    Frames(1);
    EXPECT_EQ(Lights(), (std::vector<bool>{false, true, false, false}));
}

TEST_F(LightSignalTest, TheAlertTurnsItRedAndTheReleaseGreenWithTheBreachZoneOff) {
    Frames(1);
    signal->SetSignalToRed();
    EXPECT_EQ(signal->mCurrentSignal, e_TRAIN_SIGNAL::Red);
    EXPECT_EQ(Lights(), (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(breach->enabled());

    signal->SetSignalToGreen();
    EXPECT_EQ(signal->mCurrentSignal, e_TRAIN_SIGNAL::Green);
    EXPECT_EQ(Lights(), (std::vector<bool>{false, true, false, true}));
    EXPECT_FALSE(breach->enabled());
    // The glow goes dark five seconds later; the lamp stays lit.
    Frames(299);
    EXPECT_TRUE(greenGlow->activeSelf());
    Frames(2);
    EXPECT_EQ(Lights(), (std::vector<bool>{false, true, false, false}));
}

// The second release must cancel the first one's countdown, which would have darkened the glow at
// 5 s, before the check at 6 s. Counted from the second release, the last check comes at 310
// frames, about 5.2 s.
TEST_F(LightSignalTest, ASecondReleaseStartsTheGlowsTimeAgain) {
    Frames(1);
    signal->SetSignalToRed();
    signal->SetSignalToGreen();
    Frames(180);  // 3 s
    signal->SetSignalToGreen();
    Frames(180);  // 6 s after the first release, 3 s after the second
    EXPECT_TRUE(greenGlow->activeSelf());
    EXPECT_EQ(signal->mCurrentSignal, e_TRAIN_SIGNAL::Green);
    Frames(130);
    EXPECT_FALSE(greenGlow->activeSelf());
}

TEST_F(LightSignalTest, AResetLeavesBothLampsDarkAndArmsEveryZone) {
    Frames(1);
    signal->SetSignalToRed();
    signal->SetSignalToGreen();
    // The release has already switched off the breach zone; the other three are switched off by
    // hand, so that the reset has four zones to arm.
    entry->SetEnabled(false);
    ownBox->SetEnabled(false);
    signal->AISignalCollider->SetEnabled(false);

    signal->AITrainSignalReset();
    // After a reset the aspect and the lamps differ on purpose: the signal counts as red but shows
    // nothing until an alert lights it.
    EXPECT_EQ(signal->mCurrentSignal, e_TRAIN_SIGNAL::Red);
    EXPECT_EQ(Lights(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(breach->enabled());
    EXPECT_TRUE(entry->enabled());
    EXPECT_TRUE(ownBox->enabled());
    EXPECT_TRUE(signal->AISignalCollider->enabled());
    // Dark until the next alert.
    Frames(10);
    EXPECT_EQ(Lights(), (std::vector<bool>{false, false, false, false}));
    signal->OnTrainPassedToGreenSignal();
    EXPECT_EQ(Lights(), (std::vector<bool>{true, false, true, false}));
}

// The walker has neither the name nor the tag of the traffic. It goes first, while the zone is
// still armed, because a zone already spent would ignore it for the wrong reason.
TEST_F(LightSignalTest, PassingTrafficReleasesTheSignalOnceAndOtherBodiesDoNothing) {
    Frames(1);
    signal->SetSignalToRed();
    // A body that is not traffic crosses the release zone: nothing happens.
    tl::GameObject* walker = Box("Walker", glm::vec3(50, 0, -20), glm::vec3(1), false);
    tl::Rigidbody* walkerBody = Body(walker, true);
    walkerBody->MovePosition(glm::vec3(50, 0, 0));
    Step();
    EXPECT_EQ(signal->mCurrentSignal, e_TRAIN_SIGNAL::Red);
    EXPECT_TRUE(release->GetComponent<tl::BoxCollider>()->enabled());

    // The computer-driven train does.
    tl::GameObject* freight = Box("AITrain_T1", glm::vec3(50, 0, 20), glm::vec3(2), false);
    freight->tag = "Obstacle";
    tl::Rigidbody* freightBody = Body(freight, true);
    freightBody->MovePosition(glm::vec3(50, 0, 0));
    Step();
    EXPECT_EQ(signal->mCurrentSignal, e_TRAIN_SIGNAL::Green);
    EXPECT_FALSE(breach->enabled());
    EXPECT_FALSE(release->GetComponent<tl::BoxCollider>()->enabled());

    // The zone is off: a later alert keeps the signal red even when traffic passes again.
    signal->SetSignalToRed();
    // The train must leave the zone before it comes back, since a body that stays inside causes no
    // new entry.
    freightBody->MovePosition(glm::vec3(50, 0, 20));
    Step();
    freightBody->MovePosition(glm::vec3(50, 0, 0));
    Step();
    EXPECT_EQ(signal->mCurrentSignal, e_TRAIN_SIGNAL::Red);
}

// The zone must cope with an empty signal reference: it is spent by the traffic all the same, and
// there is nothing to turn green.
TEST_F(LightSignalTest, AReleaseZoneWithoutASignalOnlySwitchesItselfOff) {
    release->_trainSignalHandler.reset();
    tl::GameObject* freight = Box("AITrain_T1", glm::vec3(50, 0, 20), glm::vec3(2), false);
    freight->tag = "Obstacle";
    Body(freight, true)->MovePosition(glm::vec3(50, 0, 0));
    Step();
    EXPECT_FALSE(release->GetComponent<tl::BoxCollider>()->enabled());
}

// A semaphore with its arm and glows.
class SemaphoreTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tl::Tween::Reset();
        tl::GameObject* root = tl::GameObject::Create("Signal_S2");
        semaphore = root->AddComponent<TrainSignalController>();
        arm = tl::GameObject::Create("SemaphoreArm", root);
        redGlow = tl::GameObject::Create("RedGlow", root);
        greenGlow = tl::GameObject::Create("GreenGlow", root);
        // The arm hangs under the signal's root, so its angle is read in local space and does not
        // depend on how the signal is turned.
        semaphore->mg_signalIndicator = arm;
        semaphore->SignalEffect = {redGlow, greenGlow};
        tl::GameObject* zone = tl::GameObject::Create("TrainSignalAlertExit_S2");
        breach = zone->AddComponent<tl::BoxCollider>();
        breach->SetIsTrigger(true);
        semaphore->_trainAlertExitCollider = breach;
    }
    void TearDown() override {
        tl::Tween::Reset();
        EngineTest::TearDown();
    }
    float ArmAngle() const { return arm->transform().localEulerAngles().x; }

    TrainSignalController* semaphore = nullptr;
    tl::GameObject* arm = nullptr;
    tl::GameObject* redGlow = nullptr;
    tl::GameObject* greenGlow = nullptr;
    tl::BoxCollider* breach = nullptr;
};

struct ArmCase {
    e_TRAIN_SIGNAL aspect;
    float angle;
};

// Taking the aspect as a parameter gives each case a fresh semaphore, which matters because the
// start angle is set just once, in the first frame.
class SemaphoreStartTest : public SemaphoreTest, public ::testing::WithParamInterface<ArmCase> {};

TEST_P(SemaphoreStartTest, TheArmStartsAtTheAngleOfItsAspectWithBothGlowsOff) {
    semaphore->mCurrentSignal = GetParam().aspect;
    Frames(1);
    EXPECT_NEAR(ArmAngle(), GetParam().angle, 1e-3f);
    EXPECT_FALSE(redGlow->activeSelf());
    EXPECT_FALSE(greenGlow->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Aspects, SemaphoreStartTest,
                         ::testing::Values(ArmCase{e_TRAIN_SIGNAL::Red, 0.0f}, ArmCase{e_TRAIN_SIGNAL::Green, 90.0f},
                                           ArmCase{e_TRAIN_SIGNAL::Yellow, 45.0f}));

// The timer has to pass its target, not merely reach it: 120 frames of 1/60 s make 2 s and the
// semaphore is still red. The next two frames carry it over, and clearing also stops the timer and
// sets it back to zero for the next run.
TEST_F(SemaphoreTest, ATimerRunningAtLoadClearsTheSemaphoreAfterItsTargetTime) {
    semaphore->mb_IsEnableUpdate = true;
    semaphore->mf_TargetTime = 2.0f;
    Frames(120, 1.0 / 60.0);  // 2 s: not past the target yet
    EXPECT_EQ(semaphore->mCurrentSignal, e_TRAIN_SIGNAL::Red);
    EXPECT_TRUE(breach->enabled());
    Frames(2);
    EXPECT_EQ(semaphore->mCurrentSignal, e_TRAIN_SIGNAL::Green);
    EXPECT_FALSE(semaphore->mb_IsEnableUpdate);
    EXPECT_FLOAT_EQ(semaphore->mf_Timer, 0.0f);
    EXPECT_FALSE(breach->enabled());
    EXPECT_TRUE(greenGlow->activeSelf());
    // The arm rises to 90 degrees in half a second; the glow goes dark after five.
    Frames(30);
    EXPECT_NEAR(ArmAngle(), 90.0f, 1e-2f);
    // Together with the 30 frames above this makes 301, just over five seconds since the semaphore
    // cleared.
    Frames(271);
    EXPECT_FALSE(greenGlow->activeSelf());
}

// The target is left unset to test its default. Quarter-second frames keep the run short: 396 of
// them make 99 s, still red, and eight more make 101 s.
TEST_F(SemaphoreTest, TheDefaultTargetIsAHundredSeconds) {
    semaphore->mb_IsEnableUpdate = true;
    Frames(99 * 4, 0.25);
    EXPECT_EQ(semaphore->mCurrentSignal, e_TRAIN_SIGNAL::Red);
    Frames(8, 0.25);
    EXPECT_EQ(semaphore->mCurrentSignal, e_TRAIN_SIGNAL::Green);
}

// Starting green puts the arm at 90 degrees, so reaching 0 after half a second shows a real
// movement. The timer started here is what will later clear the semaphore again.
TEST_F(SemaphoreTest, TurningRedLowersTheArmAndStartsTheTimer) {
    semaphore->mCurrentSignal = e_TRAIN_SIGNAL::Green;
    Frames(1);
    semaphore->SetSignaltoRed();
    EXPECT_TRUE(semaphore->mb_IsEnableUpdate);
    EXPECT_TRUE(redGlow->activeSelf());
    EXPECT_FALSE(greenGlow->activeSelf());
    Frames(30);
    EXPECT_NEAR(ArmAngle(), 0.0f, 1e-2f);
}

}  // namespace
