#include <gtest/gtest.h>

#include <array>
#include <vector>

#include <glm/vec3.hpp>

#include "core/Doors.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "support/EngineFixture.h"
#include "train/TrainDoors.h"
#include "train/TrainMovementScript.h"

namespace {

// A train with two door openings whose panels start at distinct places, so a panel that
// moved the wrong way or moved with another panel shows.
class DoorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tl::Tween::Reset();
        // The motion model's object stays inactive: only its door data is used here.
        tl::GameObject* root = tl::GameObject::Create("Train");
        root->SetActive(false);
        train = root->AddComponent<TrainMovementScript>();
        train->_fDoorOpenXVal = 0.4f;
        train->_fDoorOpenZVal = 0.6f;
        for (int d = 0; d < 2; ++d) {
            tl::GameObject* carriage = tl::GameObject::Create("Carriage" + std::to_string(d));
            Doors doors;
            tl::Ref<tl::GameObject>* refs[] = {&doors._DoorLF, &doors._DoorLB, &doors._DoorRF, &doors._DoorRB};
            for (int p = 0; p < 4; ++p) {
                tl::GameObject* panel = tl::GameObject::Create("Panel" + std::to_string(p), carriage);
                panel->transform().SetLocalPosition(glm::vec3(p % 2 == 0 ? -1.0f : 1.0f, 1.0f, d * 10.0f + p));
                *refs[p] = panel;
                panels.push_back(panel);
            }
            train->_CompartmentDoors.push_back(doors);
        }
    }
    void TearDown() override {
        tl::Tween::Reset();
        EngineTest::TearDown();
    }
    std::vector<glm::vec3> Positions() const {
        std::vector<glm::vec3> out;
        for (tl::GameObject* p : panels) out.push_back(p->transform().localPosition());
        return out;
    }
    static void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
        EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
    }

    TrainMovementScript* train = nullptr;
    std::vector<tl::GameObject*> panels;  // LF, LB, RF, RB of each opening in turn
};

// How each panel moves on opening, in the order LF, LB, RF, RB, for X = 0.4 and Z = 0.6.
const std::array<glm::vec3, 4> kOpenOffset{glm::vec3(-0.4f, 0, 0.6f), glm::vec3(-0.4f, 0, -0.6f),
                                           glm::vec3(0.4f, 0, 0.6f), glm::vec3(0.4f, 0, -0.6f)};

TEST_F(DoorTest, OpeningMovesEveryPanelOutInHalfASecondAndClosingBringsItBack) {
    const std::vector<glm::vec3> closed = Positions();
    TrainDoors::Open(train->DoorSet());
    Frames(29);  // 0.483 s: still on the way
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const glm::vec3 p = panels[i]->transform().localPosition();
        EXPECT_GT(glm::length(p - closed[i]), 0.0f) << "panel " << i << " has started";
        EXPECT_LT(glm::length(p - closed[i]), glm::length(kOpenOffset[i % 4]) - 1e-3f) << "panel " << i;
    }
    Frames(1);  // 0.5 s
    for (std::size_t i = 0; i < panels.size(); ++i)
        ExpectNear(panels[i]->transform().localPosition(), closed[i] + kOpenOffset[i % 4], "open");

    TrainDoors::Close(train->DoorSet());
    Frames(30);
    for (std::size_t i = 0; i < panels.size(); ++i) ExpectNear(panels[i]->transform().localPosition(), closed[i], "closed");
}

// Waits for the motion model's OpenDoor and CloseDoor (still empty there) to hand over to
// TrainDoors::Open and TrainDoors::Close.
TEST_F(DoorTest, TheDoorOperationsOfTheTrainMoveThePanels) {
    const std::vector<glm::vec3> closed = Positions();
    train->OpenDoor();
    Frames(30);
    for (std::size_t i = 0; i < panels.size(); ++i)
        ExpectNear(panels[i]->transform().localPosition(), closed[i] + kOpenOffset[i % 4], "after OpenDoor");
    train->CloseDoor();
    Frames(30);
    for (std::size_t i = 0; i < panels.size(); ++i)
        ExpectNear(panels[i]->transform().localPosition(), closed[i], "after CloseDoor");
}

TEST_F(DoorTest, ClosingHalfwayThroughOpeningMeasuresFromTheHalfOpenPanels) {
    const std::vector<glm::vec3> closed = Positions();
    TrainDoors::Open(train->DoorSet());
    Frames(15);
    const std::vector<glm::vec3> halfOpen = Positions();
    TrainDoors::Close(train->DoorSet());
    Frames(60);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const glm::vec3 end = panels[i]->transform().localPosition();
        ExpectNear(end, halfOpen[i] - kOpenOffset[i % 4], "closing target taken from the half-open place");
        EXPECT_GT(glm::length(end - closed[i]), 0.1f) << "panel " << i << " is not back where it started";
    }
}

TEST_F(DoorTest, OpeningTwiceMovesThePanelsTwiceAsFar) {
    const std::vector<glm::vec3> closed = Positions();
    TrainDoors::Open(train->DoorSet());
    Frames(30);
    TrainDoors::Open(train->DoorSet());
    Frames(30);
    for (std::size_t i = 0; i < panels.size(); ++i)
        ExpectNear(panels[i]->transform().localPosition(), closed[i] + 2.0f * kOpenOffset[i % 4], "twice");
}

TEST_F(DoorTest, ATrainWithoutDoorsOrWithAMissingPanelStillWorks) {
    std::vector<Doors> all = train->_CompartmentDoors;
    train->_CompartmentDoors.clear();
    TrainDoors::Open(train->DoorSet());
    TrainDoors::Close(train->DoorSet());
    EXPECT_EQ(tl::Tween::runningCount(), 0u);

    // One opening loses its left-back panel: the other seven still move, and the log says so.
    train->_CompartmentDoors = all;
    const std::vector<glm::vec3> closed = Positions();
    train->_CompartmentDoors[0]._DoorLB.reset();
    TrainDoors::Open(train->DoorSet());
    Frames(30);
    EXPECT_TRUE(Logged("Door opening 0 of Train lacks a panel"));
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const glm::vec3 expected = i == 1 ? closed[i] : closed[i] + kOpenOffset[i % 4];
        ExpectNear(panels[i]->transform().localPosition(), expected, "with a missing panel");
    }
}

}  // namespace
