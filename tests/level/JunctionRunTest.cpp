// Junctions played through the automation driver on a small level: a loop J1 (offered from
// 500 m to 590 m, thrown to the right at 600 m, rejoining at 825 m) and a siding J2 (offered
// from 900 m to 990 m, thrown to the left at 1000 m, ending 123 m on), then the last station's
// stop zone from 1480 m to 1540 m.
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/RailVehicle.h"
#include "platform/scene/Engine.h"
#include "support/LevelDriverTest.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/RailTrack.h"
#include "world/TrackChangeHandler.h"
#include "world/TrackChangerIndicator.h"

namespace {

class JunctionRunTest : public LevelDriverTest {
protected:
    void SetUp() override {
        LevelDriverTest::SetUp();
        // The point machine's sound, from the game's own sounds whatever ran before.
        tl::AudioClips::SetFolder(TRACKLINE_SOURCE_DIR "/assets/sounds");
        tl::RegisterLevelScenes(std::filesystem::path(TRACKLINE_SOURCE_DIR) / "assets" / "levels",
                                {std::filesystem::path(TRACKLINE_FIXTURE_DIR) / "levels-junctions"});
    }

    // Opens the level and sets off at full throttle, already running at 20 m/s.
    void Start() {
        Ok({{"cmd", "load"}, {"scene", "Level903"}});
        DriveOff();
        Ok({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", 1.0}});
        tl::FindObjectOfType<tl::RailVehicle>()->SetSpeed(20.0f);
    }
    glm::dvec3 Engine() {
        const Json p = Get("TrainMovementScript._EngineRigidBody.position");
        return {p[0].get<double>(), p[1].get<double>(), p[2].get<double>()};
    }
    void RunTo(double z) {
        for (int frame = 0; Engine().z < z; ++frame) {
            ASSERT_LT(frame, 60 * 120) << "the train never reached " << z;
            Ok({{"cmd", "step"}, {"frames", 1}});
        }
    }
    // Pushes the switch slider over and lets it spring back, as a finger does. The slider is on
    // screen only while a switch is on offer: off offer there is nothing to push.
    void Swipe(double value) {
        for (const double v : {value, 0.0}) {
            if (Ok({{"cmd", "find"}, {"name", "DirectionChangeSlider"}})["active"] == true)
                Ok({{"cmd", "slider"}, {"name", "DirectionChangeSlider"}, {"value", v}});
            Ok({{"cmd", "step"}, {"frames", 1}});
        }
    }
    static TrackChangeHandler* Junction(const std::string& id) {
        return tl::GameObject::Find("Junction_" + id)->GetComponent<TrackChangeHandler>();
    }
    std::string Offer() { return Get("GamePlayManager.mDirectionToChange").get<std::string>(); }
};

TEST_F(JunctionRunTest, EachJunctionIsLaidWithBothRoutesItsBladesSoundAndLitArrow) {
    Ok({{"cmd", "load"}, {"scene", "Level903"}});
    Ok({{"cmd", "step"}, {"frames", 2}});
    struct Case {
        const char* id;
        std::size_t litArrow;
        bool siding;
    };
    for (const Case& c : {Case{"J1", 2, false}, Case{"J2", 1, true}}) {
        SCOPED_TRACE(c.id);
        TrackChangeHandler* j = Junction(c.id);
        for (const auto& route : {j->_CurrentTrack, j->_NewTrack}) {
            ASSERT_TRUE(route);
            ASSERT_GT(route->transform().childCount(), 0);
            EXPECT_NE(route->transform().GetChild(0)->gameObject()->GetComponent<tl::RailTrack>(), nullptr);
        }
        EXPECT_EQ(tl::GameObject::Find(std::string("RouteEnd_") + c.id) != nullptr, c.siding) << "a siding ends at a buffer stop";
        EXPECT_TRUE(j->_Blades[0] && j->_Blades[1]);
        ASSERT_TRUE(j->_PointsSource);
        ASSERT_TRUE(j->_PointsSource->clip);
        EXPECT_EQ(j->_PointsSource->clip->name(), "Points");
        auto* sign = j->transform()->GetChild(0)->gameObject()->GetComponent<TrackChangerIndicator>();
        ASSERT_NE(sign, nullptr) << "the offer zone, the junction's first child, carries the sign";
        ASSERT_NE(sign->_MaterialForEnabled, nullptr);
        EXPECT_EQ(sign->_PathIndicator[c.litArrow]->transform().localPosition().x, -0.2f);
    }
}

TEST_F(JunctionRunTest, OnlyTheOfferedSwipeInsideTheOfferWindowThrowsTheJunction) {
    struct Case {
        const char* name;
        double swipeAt;
        double slider;
        const char* offerThen;
        bool thrown;
    };
    const Case cases[] = {
        {"too early: nothing is on offer yet", 450, 1.0, "None", false},
        {"the wrong way while it is offered", 550, -1.0, "Right", false},
        {"the offered way while it is offered", 550, 1.0, "Right", true},
        {"too late: the offer is withdrawn", 594, 1.0, "None", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        RunTo(c.swipeAt);
        EXPECT_EQ(Offer(), c.offerThen);
        Swipe(c.slider);
        TrackChangeHandler* j1 = Junction("J1");
        EXPECT_EQ(j1->thrown(), c.thrown);
        EXPECT_EQ(Get("LevelManager._scrTrackChange")[0]["trackChanger"]["thrown"], c.thrown) << "as the driver reads it";
        // A thrown junction hides its sign and the level moves on to the next junction.
        EXPECT_EQ(j1->transform()->GetChild(0)->gameObject()->activeSelf(), !c.thrown);
        EXPECT_EQ(Get("GamePlayManager.mi_DirectionChangeArrayVal").get<int>(), c.thrown ? 1 : 0);
        if (c.thrown) {
            EXPECT_EQ(Offer(), "None");
        }
        // Halfway along the loop the train is beside the line, or on it.
        RunTo(700);
        EXPECT_NEAR(Engine().x, c.thrown ? 3.29 : 0.0, 0.05);
        EXPECT_EQ(j1->bladePosition, c.thrown ? 1.0f : 0.0f);
        // Either way it comes back onto the line beyond the rejoin.
        RunTo(900);
        EXPECT_NEAR(Engine().x, 0.0, 1e-3);
        EXPECT_EQ(State(), "GamePlay");
    }
}

TEST_F(JunctionRunTest, ATrainOnTheDivergingRouteReachesTheStationBeyondIt) {
    Start();
    RunTo(550);
    Swipe(1.0);
    ASSERT_TRUE(Junction("J1")->thrown());
    RunTo(700);
    ASSERT_NEAR(Engine().x, 3.29, 0.05);
    // Past the siding's offer without a swipe, the train keeps to the line.
    RunTo(1100);
    EXPECT_FALSE(Junction("J2")->thrown());
    EXPECT_NEAR(Engine().x, 0.0, 1e-3);
    // Brakes in time for the stop zone and comes to rest inside it: the last station.
    RunTo(1430);
    Ok({{"cmd", "slider"}, {"name", "Accelerometer"}, {"value", 0.0}});
    Ok({{"cmd", "press"}, {"name", "Halt"}});
    Ok({{"cmd", "wait"}, {"for", {{"state", "LastStation"}}}, {"timeout", 30}});
    Ok({{"cmd", "release"}, {"name", "Halt"}});
    const double z = Engine().z;
    EXPECT_GT(z, 1480.0);
    EXPECT_LT(z, 1540.0);
    WaitState("LevelComplete", 30);
}

TEST_F(JunctionRunTest, ASidingLeadsToItsBufferStopAndHoldsTheTrainThere) {
    Start();
    RunTo(550);
    Swipe(1.0);
    RunTo(950);
    EXPECT_EQ(Offer(), "Left");
    Swipe(-1.0);
    ASSERT_TRUE(Junction("J2")->thrown());
    // The train runs into the siding and stops at its end, on the rails, 3.3 m to the left.
    tl::RailVehicle* train = tl::FindObjectOfType<tl::RailVehicle>();
    for (int frame = 0; frame < 60 * 30 && !train->atEndOfTrack(); ++frame) Ok({{"cmd", "step"}, {"frames", 1}});
    ASSERT_TRUE(train->atEndOfTrack());
    EXPECT_TRUE(train->onRails());
    EXPECT_NEAR(Engine().x, -3.29, 0.05);
    EXPECT_LT(Engine().z, 1123.0);
    EXPECT_EQ(State(), "GamePlay");
}

TEST_F(JunctionRunTest, AJunctionLeftUnthrownStaysNextInLineSoTheFollowingSwipeGoesToIt) {
    // Switches are taken strictly in the level's order: J1 passed without a swipe is still
    // the next one, so the swipe offered at J2 throws J1, behind the train, and the train
    // keeps to the line at J2.
    Start();
    RunTo(950);
    EXPECT_EQ(Offer(), "Left");
    Swipe(-1.0);
    EXPECT_TRUE(Junction("J1")->thrown());
    EXPECT_FALSE(Junction("J2")->thrown());
    RunTo(1100);
    EXPECT_NEAR(Engine().x, 0.0, 1e-3);
}

}  // namespace
