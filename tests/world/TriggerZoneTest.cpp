/*
 * Checks what zone components do by themselves on their first frame and which values they hold
 * before one. A junction offer swaps its box collider for a small sphere trigger, while a speed
 * limit zone keeps its box. The kind must therefore be set before the first frame runs, as the
 * helper does.
 */
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "support/EngineFixture.h"
#include "world/InstructionTriggerScript.h"
#include "world/TriggerPropertiesForTrain.h"

namespace {

class TriggerZoneTest : public EngineTest {};

tl::GameObject* Zone(eTRIGGER_STATE kind) {
    auto* go = tl::GameObject::Create("Zone");
    go->AddComponent<tl::BoxCollider>()->SetIsTrigger(true);
    go->AddComponent<TriggerPropertiesForTrain>()->mTriggerState = kind;
    return go;
}

TEST_F(TriggerZoneTest, AJunctionOfferTradesItsBoxForASmallBall) {
    auto* offer = Zone(eTRIGGER_STATE::DirectionChangeEnable);
    auto* limit = Zone(eTRIGGER_STATE::SpeedLimiter);
    Frames(1);
    // The box is switched off rather than removed, so it can still be fetched from the object.
    EXPECT_FALSE(offer->GetComponent<tl::BoxCollider>()->enabled());
    auto* ball = offer->GetComponent<tl::SphereCollider>();
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->isTrigger());
    EXPECT_FLOAT_EQ(ball->radius(), 1.5f);
    // Every other kind keeps its box.
    EXPECT_TRUE(limit->GetComponent<tl::BoxCollider>()->enabled());
    EXPECT_EQ(limit->GetComponent<tl::SphereCollider>(), nullptr);
}

// The sphere is a replacement for a box, so with no box to replace none is added.
TEST_F(TriggerZoneTest, AnOfferWithoutABoxIsLeftAsItIs) {
    auto* go = tl::GameObject::Create("Zone");
    go->AddComponent<TriggerPropertiesForTrain>()->mTriggerState = eTRIGGER_STATE::DirectionChangeEnable;
    Frames(1);
    EXPECT_EQ(go->GetComponent<tl::SphereCollider>(), nullptr);
}

// No frame is run, so these are the values the components are created with.
TEST_F(TriggerZoneTest, ZonesStartWithNothingToDo) {
    auto* go = tl::GameObject::Create("Zone");
    const auto* props = go->AddComponent<TriggerPropertiesForTrain>();
    const auto* hint = go->AddComponent<InstructionTriggerScript>();
    EXPECT_EQ(props->mTriggerState, eTRIGGER_STATE::None);
    EXPECT_EQ(props->mDirection, eDIRECTION_TO_CHANGE::None);
    EXPECT_FALSE(props->mb_IsFakeDirectionAvalaiable);
    EXPECT_EQ(hint->mTriggerState, e_INSTRUCTION_TRIGGER::NoTrigger);
}

}  // namespace
