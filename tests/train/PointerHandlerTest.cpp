/*
 * Checks how progress along the track turns into the height of a marker on the progress bar. The
 * fixture puts the start at z = 100 and the finish at z = 600, with 300 units of marker travel.
 * Tests call StartToProcess once to capture positions and distances, move an object, then call
 * UpdateToProcess and read both the component's fields and the marker itself.
 */
#include <gtest/gtest.h>

#include "platform/ui/RectTransform.h"
#include "train/PointerHandler.h"
#include "train/TrainFixture.h"

namespace {

class PointerHandlerTest : public TrainFixture {
protected:
    void SetUp() override {
        TrainFixture::SetUp();
        pointer = tl::GameObject::Create("ProgressBar")->AddComponent<PointerHandler>();
        pointer->pointerToTravel = 300.0f;
        // This offset is added to the marker's base, so the expected x is 10 + 2 = 12 in the tests
        // below.
        pointer->_diffPointer = glm::vec3(2, 0, 0);
        player = tl::GameObject::Create("Engine");
        player->transform().SetPosition(glm::vec3(0, 0, 100));
        finish = tl::GameObject::Create("Finish");
        finish->transform().SetPosition(glm::vec3(0, 0, 600));
        pointer->_player = tl::Ref<tl::GameObject>(player);
        pointer->finalPosition = tl::Ref<tl::GameObject>(finish);
        tl::GameObject* markerObject = tl::GameObject::Create("PlayerMarker", pointer->gameObject());
        // The object gets its RectTransform before the Image is added, and its local position
        // after that; StartToProcess takes that position as the marker's base.
        tl::RectTransform::Ensure(markerObject);
        marker = markerObject->AddComponent<tl::Image>();
        markerObject->transform().SetLocalPosition(glm::vec3(10, -150, 0));
        pointer->_pointerPlayer = tl::Ref<tl::Image>(marker);
    }
    void At(float z) { player->transform().SetPosition(glm::vec3(0, 0, z)); }

    PointerHandler* pointer = nullptr;
    tl::GameObject* player = nullptr;
    tl::GameObject* finish = nullptr;
    tl::Image* marker = nullptr;
};

TEST_F(PointerHandlerTest, ProgressIsAnAbsoluteDistanceAlongZClampedToOne) {
    pointer->StartToProcess();
    EXPECT_EQ(pointer->startPlayerPosition, glm::vec3(0, 0, 100));
    EXPECT_FLOAT_EQ(pointer->totalDistance, 500.0f);
    EXPECT_EQ(pointer->_pointerInitialPos, glm::vec3(10, -150, 0));
    struct Case {
        float z;
        float progress;
    };
    // With a distance of 500, z = 225 gives 125 / 500 = 0.25 and y = -150 + 75 = -75. At z = 50
    // the distance is 50, so 0.1 and y = -120; at z = -1000 it is 1100 / 500 = 2.2, held at 1, so
    // y = 150.
    for (const Case c : {Case{100, 0}, Case{225, 0.25f}, Case{350, 0.5f}, Case{600, 1}, Case{900, 1},
                         // Behind the start: still a positive distance.
                         Case{50, 0.1f}, Case{-1000, 1}}) {
        At(c.z);
        // A straight-line distance would show here: at z = 100 the shift of 7 and 3 alone is about
        // 7.6 units, which would lift the marker by about 4.6, far over the tolerance.
        player->transform().SetLocalPosition(player->transform().localPosition() + glm::vec3(7, 3, 0));  // X and Y do not count
        pointer->UpdateToProcess();
        const glm::vec3 expected = glm::vec3(12, -150 + c.progress * 300.0f, 0);
        EXPECT_NEAR(pointer->_currentPointerPosition.y, expected.y, 1e-3f) << "at " << c.z;
        EXPECT_NEAR(pointer->_currentPointerPosition.x, 12.0f, 1e-4f);
        // The field holds the computed place; this line shows that it also reached the image.
        EXPECT_NEAR(marker->rectTransform()->anchoredPosition3D().y, expected.y, 1e-3f) << "at " << c.z;
    }
}

TEST_F(PointerHandlerTest, WithAnOpponentBothMarkersShareItsBaseAndItIsTrackedByItsEngine) {
    tl::GameObject* opponent = tl::GameObject::Create("AIPlayer");
    opponent->transform().SetPosition(glm::vec3(8, 0, 100));
    auto* movement = opponent->AddComponent<TrainMovementScript>();
    // Only the reference to the engine body is needed from the movement script, so it is kept from
    // running.
    movement->SetEnabled(false);
    tl::GameObject* engine = tl::GameObject::Create("Engine", opponent);
    movement->_EngineRigidBody = tl::Ref<tl::Rigidbody>(engine->AddComponent<tl::Rigidbody>());
    tl::GameObject* oppFinish = tl::GameObject::Create("FinishOpp");
    oppFinish->transform().SetPosition(glm::vec3(8, 0, 500));
    tl::GameObject* oppMarkerObject = tl::GameObject::Create("OpponentMarker", pointer->gameObject());
    tl::RectTransform::Ensure(oppMarkerObject);
    auto* oppMarker = oppMarkerObject->AddComponent<tl::Image>();
    oppMarkerObject->transform().SetLocalPosition(glm::vec3(-10, -150, 0));
    pointer->_opponent = tl::Ref<tl::GameObject>(opponent);
    pointer->_pointerOpponent = tl::Ref<tl::Image>(oppMarker);
    pointer->finalPositionOpp = tl::Ref<tl::GameObject>(oppFinish);

    pointer->StartToProcess();
    // The player's marker was placed at x = 10, yet its base is now the opponent's, x = -10.
    EXPECT_EQ(pointer->_pointerInitialPos, glm::vec3(-10, -150, 0));
    EXPECT_EQ(pointer->_pointerOppInitPos, glm::vec3(-10, -150, 0));
    EXPECT_FLOAT_EQ(pointer->totalDistanceOpp, 400.0f);
    // StartToProcess has swapped the reference from the opponent's root to the object that carries
    // its engine body.
    EXPECT_EQ(pointer->_opponent.get(), engine);

    // Only the engine moves and the root stays at z = 100, so tracking the root would give no
    // progress. The engine has covered 100 of 400, which is 0.25, and 0.25 * 300 lifts the marker
    // by 75.
    engine->transform().SetPosition(glm::vec3(8, 0, 200));
    pointer->UpdateToProcess();
    EXPECT_FLOAT_EQ(pointer->oppDistanceTravelled, 100.0f);
    EXPECT_FLOAT_EQ(pointer->opponentProgress, 0.25f);
    EXPECT_NEAR(pointer->_currentOppPointPos.y, -150.0f + 75.0f, 1e-3f);
    EXPECT_NEAR(oppMarker->rectTransform()->anchoredPosition3D().y, -75.0f, 1e-3f);
}

TEST_F(PointerHandlerTest, AFinishAtTheStartLeavesTheMarkerAtItsBase) {
    // The total distance is now zero. Dividing the 200 units travelled below by it and clamping to
    // one would put the marker at y = 150, not at its base.
    finish->transform().SetPosition(glm::vec3(0, 0, 100));
    pointer->StartToProcess();
    EXPECT_TRUE(Logged("PointerHandler: the finish is where the train starts; the marker stays put"));
    At(300);
    pointer->UpdateToProcess();
    EXPECT_EQ(pointer->_currentPointerPosition, glm::vec3(12, -150, 0));
}

// StartToProcess isn't called either. The position must keep its zero value; adding the offset
// alone would already show as x = 2.
TEST_F(PointerHandlerTest, NothingMovesBeforeThereIsATrain) {
    pointer->_player = nullptr;
    pointer->UpdateToProcess();
    EXPECT_EQ(pointer->_currentPointerPosition, glm::vec3(0.0f));
}

}  // namespace
