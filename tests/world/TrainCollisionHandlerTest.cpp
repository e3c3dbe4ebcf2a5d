/*
 * Checks how a train's handler turns trigger zones and obstacle contacts into changes of game
 * state, controls, cameras and scenery. Two routes lead into it: some tests move the kinematic
 * carrier with MoveTo so that the physics step raises the enter and exit events, the others call
 * OnTriggerEnter or OnCollisionEnter directly with a collider built for the purpose. Results are
 * read from GlobalVariables, from the static collider slots of TrainCollisionHandler and from the
 * parts of gpm. Much of that state is static, so tests put it back between cases where a leftover
 * value would change the next result.
 */
#include "world/TrainCollisionHandler.h"

#include <string>

#include "world/TrainStaticCamera.h"
#include "level/ControllerFixture.h"
#include "world/TrainStationTransform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "race/TrainCollisionMultiPlayerHandler.h"
#include "train/TrainMovementScript.h"
#include "world/AIWayPointMovement.h"
#include "world/InstructionTriggerScript.h"
#include "world/TrainAIEnableOnTrigger.h"
#include "world/TriggerPropertiesForTrain.h"

namespace {

using K = eTRIGGER_STATE;

// The player's train as far as zones and contacts go: a carrier body with the engine's
// trigger probe (the handler that hears zones) and a carriage with a handler of its own.
class TrainCollisionHandlerTest : public ControllerTest {
protected:
    // The base fixture goes first because the tests rely on what it provides, such as gpm, sound
    // and controls. IsEngine is set on the probe's handler alone, which is what separates the two
    // handlers in the zone tests.
    void SetUp() override {
        ControllerTest::SetUp();
        train = tl::GameObject::Create("Train");
        carrier = train->AddComponent<tl::Rigidbody>();
        // Kinematic, so the body goes where MovePosition sends it and is not pushed about by
        // forces or contacts.
        carrier->isKinematic = true;
        tl::GameObject* probe = tl::GameObject::Create("EngineTrigger", train);
        auto* probeBox = probe->AddComponent<tl::BoxCollider>();
        probeBox->SetIsTrigger(true);
        engine = probe->AddComponent<TrainCollisionHandler>();
        engine->IsEngine = true;
        carriage = tl::GameObject::Create("Compartment1", train)->AddComponent<TrainCollisionHandler>();
        // One frame lets the new components start before a test uses them.
        Frames(1);
    }

    // A zone box on the line at `z`.
    tl::BoxCollider* Zone(const std::string& name, K kind, float z = 50.0f) {
        tl::GameObject* g = tl::GameObject::Create(name);
        g->transform().SetPosition({0, 0, z});
        auto* box = g->AddComponent<tl::BoxCollider>();
        // Four units a side, so a zone at the default z of 50 reaches from 48 to 52 along the
        // line: a train at 40 is outside, at 50 in the middle, at 60 past it.
        box->SetSize({4, 4, 4});
        box->SetIsTrigger(true);
        g->AddComponent<TriggerPropertiesForTrain>()->mTriggerState = kind;
        return box;
    }
    // The move takes effect in the physics step, which is also where enter and exit events arise.
    // Each call runs exactly one step of 0.02 seconds, so the handler has reacted by the time it
    // returns.
    void MoveTo(float z) {
        carrier->MovePosition({0, 0, z});
        tl::PhysicsWorld::Get().Step(0.02f);
    }
    // What an obstacle's contact looks like to the handler it touched.
    static tl::Collision ContactWith(tl::Collider* other) {
        // Fills in just the collider and one contact point placed at the obstacle's position. No
        // physics step is involved, so the obstacle can stand anywhere.
        tl::Collision c;
        c.collider = other;
        tl::ContactPoint p;
        p.point = other->transform()->position();
        p.otherCollider = other;
        c.contacts.push_back(p);
        return c;
    }
    // The tag decides whether a contact counts as a crash. A parent is passed when the obstacle
    // has to belong to something larger, such as a wagon of a computer-driven train.
    tl::BoxCollider* Obstacle(const std::string& name, const std::string& tag, tl::GameObject* parent = nullptr) {
        tl::GameObject* g = tl::GameObject::Create(name, parent);
        g->tag = tag;
        return g->AddComponent<tl::BoxCollider>();
    }

    // Plain pointers into the scene, set anew by SetUp for each test; the fixture does not delete
    // them.
    tl::GameObject* train = nullptr;
    tl::Rigidbody* carrier = nullptr;
    TrainCollisionHandler* engine = nullptr;
    TrainCollisionHandler* carriage = nullptr;
};

TEST_F(TrainCollisionHandlerTest, ATutorialZoneStopsTheGameOnceAndSwitchesItselfOff) {
    tl::GameObject* g = tl::GameObject::Create("HornHint");
    g->transform().SetPosition({0, 0, 50});
    auto* box = g->AddComponent<tl::BoxCollider>();
    box->SetSize({4, 4, 4});
    box->SetIsTrigger(true);
    g->AddComponent<InstructionTriggerScript>()->mTriggerState = e_INSTRUCTION_TRIGGER::HornTrigger;

    // Starts from outside the zone so that the second move is a real entry.
    MoveTo(40);
    MoveTo(50);
    EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::Horn);
    EXPECT_FALSE(box->enabled());
    // The hint step is set at once on entry, but the game state is checked only after a quarter of
    // a second has run.
    Seconds(0.25);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::Instruction);
    // Confirming the hint clears the step. This is an assertion because the second pass below
    // proves nothing if a step is still set.
    gpm->OnButtonClick("InsOkButton");
    ASSERT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::NoInstruction);

    // Backing out and driving through again shows nothing more.
    for (float z : {40.0f, 30.0f, 45.0f, 50.0f, 60.0f}) MoveTo(z);
    // The drive passes through 50 again, but the box was switched off on the first entry, so no
    // new step is set and the game keeps running.
    EXPECT_EQ(GlobalVariables::mInsState, e_INSTRUCTION_STATE::NoInstruction);
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
}

TEST_F(TrainCollisionHandlerTest, TutorialZoneKindsPickTheirHints) {
    using T = e_INSTRUCTION_TRIGGER;
    using I = e_INSTRUCTION_STATE;
    // Both change-direction kinds lead to the same step, so the mapping is not one to one.
    const std::pair<T, I> cases[] = {
        {T::SpeedTrigger, I::SpeedLimit},         {T::ChangeDirectionLeft_Trigger, I::ChangeDirection},
        {T::ChangeDirectionRight_Trigger, I::ChangeDirection}, {T::HornTrigger, I::Horn},
        {T::StationStopTrigger, I::Break},        {T::AITrainSignalTrigger, I::Signals},
    };
    for (const auto& [kind, step] : cases) {
        SCOPED_TRACE(tl::EnumToString(kind));
        // Both values are static. Without the reset, the second change-direction row would pass on
        // the step left by the first, and SpeedTrigger would linger into the rows after it.
        GlobalVariables::mInsState = I::NoInstruction;
        GlobalVariables::mInsTrigger = T::NoTrigger;
        auto* box = tl::GameObject::Create("Hint")->AddComponent<tl::BoxCollider>();
        box->gameObject()->AddComponent<InstructionTriggerScript>()->mTriggerState = kind;
        engine->OnTriggerEnter(box);
        EXPECT_EQ(GlobalVariables::mInsState, step);
        EXPECT_FALSE(box->enabled());
        // The speed hint is the one kind in the table that also records its trigger; the other
        // five must leave NoTrigger in place.
        EXPECT_EQ(GlobalVariables::mInsTrigger, kind == T::SpeedTrigger ? T::SpeedTrigger : T::NoTrigger);
    }
    // A hint zone without a hint, or a zone without any description, does nothing.
    GlobalVariables::mInsState = I::NoInstruction;
    // The script keeps its default of NoTrigger here, so the zone is recognised but has nothing to
    // show, and its box must stay on.
    auto* none = tl::GameObject::Create("NoHint")->AddComponent<tl::BoxCollider>();
    none->gameObject()->AddComponent<InstructionTriggerScript>();
    engine->OnTriggerEnter(none);
    engine->OnTriggerEnter(tl::GameObject::Create("Bare")->AddComponent<tl::BoxCollider>());
    EXPECT_TRUE(none->enabled());
    EXPECT_EQ(GlobalVariables::mInsState, I::NoInstruction);
    // Only the engine's handler hears zones.
    auto* hint = tl::GameObject::Create("Hint")->AddComponent<tl::BoxCollider>();
    // A valid hint, so the only reason for it to be ignored is that the carriage's handler has
    // IsEngine unset.
    hint->gameObject()->AddComponent<InstructionTriggerScript>()->mTriggerState = T::HornTrigger;
    carriage->OnTriggerEnter(hint);
    EXPECT_TRUE(hint->enabled());
}

// One row of the crash table. The crashes flag drives five expectations together: the collider
// switched off, the collider remembered, the level failed, the log line and the crash sound.
struct ObstacleCase {
    eGAME_STATE state;
    const char* tag;
    bool crashes;
};

TEST_F(TrainCollisionHandlerTest, ObstaclesCrashTheTrainOnlyWhileDrivingAndOnlyWithTheirTag) {
    const ObstacleCase cases[] = {
        {eGAME_STATE::GamePlay, "Obstacle", true},       {eGAME_STATE::GamePlay, "Untagged", false},
        {eGAME_STATE::GamePlay, "TrainDriver", false},   {eGAME_STATE::MiddleStation, "Obstacle", false},
        {eGAME_STATE::Station, "Obstacle", false},       {eGAME_STATE::LevelFailed, "Obstacle", false},
        {eGAME_STATE::Pause, "Obstacle", false},
    };
    for (const ObstacleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << tl::EnumToString(c.state) << " " << c.tag);
        // The slot is static and the first row fills it, while the later rows expect it to be
        // null.
        TrainCollisionHandler::disabledCollider.reset();
        gpm->controls.levelCrashed = false;
        GlobalVariables::mGameState = c.state;
        tl::BoxCollider* rock = Obstacle("Rock", c.tag);
        // Marks where this row's log begins. Every rock has the same name, so the line logged by
        // the first row would otherwise satisfy the search in later ones.
        const std::size_t before = tl::Log::LineCount();
        // Any part of the train crashes, not only the engine.
        carriage->OnCollisionEnter(ContactWith(rock));
        EXPECT_EQ(rock->enabled(), !c.crashes);
        EXPECT_EQ(TrainCollisionHandler::disabledCollider.get(), c.crashes ? rock : nullptr);
        EXPECT_EQ(GlobalVariables::mGameState, c.crashes ? eGAME_STATE::LevelFailed : c.state);
        EXPECT_EQ(tl::Log::Contains("--ObstacleName: Rock", before), c.crashes);
        // A missing sound source counts as not playing, so rows without a crash pass either way,
        // while the crashing row needs a source that really plays.
        EXPECT_EQ(sound->_TrainCrash && sound->_TrainCrash->isPlaying(), c.crashes);
        // Silenced here, or the first row's sound could still be playing when the second expects
        // silence.
        if (sound->_TrainCrash) sound->_TrainCrash->Stop();
        tl::Destroy(rock->gameObject());
        Frames(1);
    }
}

// The AIWayPointMovement sits on the parent and the contact is with its child, so the handler has
// to look above the collider it hit to recognise a computer train.
TEST_F(TrainCollisionHandlerTest, ACrashRemembersTheLastObstacleAndAHitComputerTrain) {
    tl::GameObject* freight = tl::GameObject::Create("Freight");
    freight->AddComponent<AIWayPointMovement>();
    tl::BoxCollider* wagon = Obstacle("Wagon", "Obstacle", freight);
    engine->OnCollisionEnter(ContactWith(wagon));
    EXPECT_EQ(TrainCollisionHandler::AiMovingTrainCollider.get(), wagon);
    EXPECT_TRUE(Logged("--Hits with Ai Train--"));

    // The first crash ended play, and obstacles count only during GamePlay, so the state is put
    // back to let the second one register.
    GlobalVariables::mGameState = eGAME_STATE::GamePlay;
    tl::BoxCollider* tree = Obstacle("Tree", "Obstacle");
    engine->OnCollisionEnter(ContactWith(tree));
    EXPECT_EQ(TrainCollisionHandler::disabledCollider.get(), tree) << "a second crash overwrites the first";
    // The tree belongs to no computer train, so this slot keeps the wagon while disabledCollider
    // moves on to the tree.
    EXPECT_EQ(TrainCollisionHandler::AiMovingTrainCollider.get(), wagon);
}

// The opponent is recognised by the isAI handler on the parent of the carriage. The same tagged
// rock that would crash the player's train leaves both its collider and the game state untouched.
TEST_F(TrainCollisionHandlerTest, TheRaceOpponentLeavesItsObstaclesToTheRace) {
    tl::GameObject* opponent = tl::GameObject::Create("Opponent");
    opponent->AddComponent<TrainCollisionMultiPlayerHandler>()->isAI = true;
    auto* handler = tl::GameObject::Create("Compartment1", opponent)->AddComponent<TrainCollisionHandler>();
    tl::BoxCollider* rock = Obstacle("Rock", "Obstacle");
    handler->OnCollisionEnter(ContactWith(rock));
    EXPECT_TRUE(rock->enabled());
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::GamePlay);
}

// Entry remembers the zone in _cCollider. Leaving it with no stop made switches the zone off,
// hands it to the static finalStopCol and clears _cCollider, and EnableCollider then works from
// what was handed over.
TEST_F(TrainCollisionHandlerTest, AStationStopZoneLeftWithoutStoppingIsMissedUntilReArmed) {
    tl::BoxCollider* stop = Zone("StationStop", K::StationStop);
    MoveTo(40);
    MoveTo(50);
    EXPECT_TRUE(engine->mb_IsStationTriggered);
    EXPECT_EQ(engine->_cCollider.get(), stop);
    EXPECT_TRUE(Logged("isMultiPlayerMode?? False"));
    MoveTo(60);
    EXPECT_FALSE(engine->mb_IsStationTriggered);
    EXPECT_FALSE(stop->enabled());
    EXPECT_EQ(TrainCollisionHandler::finalStopCol.get(), stop);
    EXPECT_FALSE(engine->_cCollider);

    // Backing out of a crash re-arms it.
    TrainCollisionHandler::mee->EnableCollider();
    EXPECT_TRUE(stop->enabled());
    EXPECT_TRUE(Logged("++_cColliderToEnable: StationStop"));
}

TEST_F(TrainCollisionHandlerTest, ZonesReachTheirOwners) {
    // Junction offer, honouring a fake direction; the withdraw zone by travel direction.
    tl::BoxCollider* offer = Zone("Offer", K::DirectionChangeEnable);
    auto* offerProps = offer->GetComponent<TriggerPropertiesForTrain>();
    offerProps->mDirection = eDIRECTION_TO_CHANGE::Left;
    engine->OnTriggerEnter(offer);
    EXPECT_EQ(gpm->controls.mDirectionToChange, eDIRECTION_TO_CHANGE::Left);
    offerProps->mb_IsFakeDirectionAvalaiable = true;
    offerProps->mFakeDirection = eDIRECTION_TO_CHANGE::Right;
    engine->OnTriggerEnter(offer);
    EXPECT_EQ(gpm->controls.mDirectionToChange, eDIRECTION_TO_CHANGE::Right);
    tl::BoxCollider* withdraw = Zone("Withdraw", K::DirectionChangeDisable);
    withdraw->GetComponent<TriggerPropertiesForTrain>()->mDirection = eDIRECTION_TO_CHANGE::Left;
    engine->OnTriggerEnter(withdraw);
    EXPECT_EQ(gpm->controls.mDirectionToChange, eDIRECTION_TO_CHANGE::None);
    // Travelling the other way, the withdraw zone acts as an offer: with -1 its own direction,
    // Left, is set instead of None. The value is static and goes back to 1 below.
    LevelEnabler::TrainDirection = -1;
    engine->OnTriggerEnter(withdraw);
    EXPECT_EQ(gpm->controls.mDirectionToChange, eDIRECTION_TO_CHANGE::Left);
    LevelEnabler::TrainDirection = 1;
    EXPECT_EQ(engine->_TriggerScript.get(), withdraw->GetComponent<TriggerPropertiesForTrain>());

    // Speed limit: the motion model takes it and the board shows it.
    tl::GameObject* trainRoot = tl::GameObject::Create("PlayerTrain");
    auto* movement = trainRoot->AddComponent<TrainMovementScript>();
    // The model is switched off, as only the value it receives matters here; the limit has to
    // reach it all the same.
    movement->SetEnabled(false);
    auto* board = tl::UiFactory::CreateText("MaxSpeedText", controls, "", {0, 0}, {100, 60})->GetComponent<tl::Text>();
    tl::BoxCollider* limit = Zone("Limit", K::SpeedLimiter);
    limit->GetComponent<TriggerPropertiesForTrain>()->SpeedLimit = 40;
    engine->OnTriggerEnter(limit);
    EXPECT_EQ(movement->m_iSpeedLimiterValue, 40);
    EXPECT_EQ(board->text, "40");

    // Platform side and the station's camera point.
    tl::BoxCollider* right = Zone("Right", K::RightTrainStationTrigger);
    tl::GameObject* point = tl::GameObject::Create("StationCameraPoint");
    right->gameObject()->AddComponent<TrainStationTransform>()->_stationTransform = point;
    engine->OnTriggerEnter(right);
    EXPECT_FALSE(gpm->stations.mb_IsStationLeftSide);
    EXPECT_EQ(gpm->cameras._currentTraget.get(), point);
    // This zone has no TrainStationTransform, and the platform side must still flip to left.
    engine->OnTriggerEnter(Zone("Left", K::LeftTrainStationTrigger));
    EXPECT_TRUE(gpm->stations.mb_IsStationLeftSide);

    // Fixed camera in and out; tunnels.
    tl::BoxCollider* fixed = Zone("Fixed", K::StaticCameraEntry);
    auto* view = fixed->gameObject()->AddComponent<TrainStaticCamera>();
    view->_currentTransform = tl::GameObject::Create("Viewpoint");
    engine->OnTriggerEnter(fixed);
    EXPECT_TRUE(gpm->cameras.isStaticCamera);
    EXPECT_EQ(gpm->cameras._currentTraget.get(), view->_currentTransform.get());
    engine->OnTriggerEnter(Zone("FixedOut", K::StaticCameraExit));
    EXPECT_FALSE(gpm->cameras.isStaticCamera);
    engine->OnTriggerEnter(Zone("Tunnel", K::TunnelStaticCameraEntry));
    EXPECT_TRUE(gpm->cameras.isTrainOnTunnel);
    engine->OnTriggerEnter(Zone("TunnelOut", K::TunnelStaticCameraExit));
    EXPECT_FALSE(gpm->cameras.isTrainOnTunnel);

    // Weather.
    gpm->screen.SnowEffect = tl::GameObject::Create("Snow");
    // Hidden first, so that the SnowOn zone has a visible change to make.
    gpm->screen.SnowEffect->SetActive(false);
    engine->OnTriggerEnter(Zone("SnowOn", K::SnowEffectOn));
    EXPECT_TRUE(gpm->screen.SnowEffect->activeSelf());
    engine->OnTriggerEnter(Zone("SnowOff", K::SnowEffectOff));
    EXPECT_FALSE(gpm->screen.SnowEffect->activeSelf());

    // Traffic: a train start zone stays on, and starts its train again on a second entry.
    tl::BoxCollider* start = Zone("TrainStart", K::AITrainStart);
    auto* freight = tl::GameObject::Create("Freight")->AddComponent<AIWayPointMovement>();
    start->gameObject()->AddComponent<TrainAIEnableOnTrigger>()->_TrainAIScript = freight;
    engine->OnTriggerEnter(start);
    EXPECT_TRUE(freight->mb_IsStart);
    EXPECT_TRUE(start->enabled());

    // A zone whose part is missing is logged and skipped.
    engine->OnTriggerEnter(Zone("CarStart", K::AICarStart));
    EXPECT_TRUE(Logged("TrainCollisionHandler: zone CarStart has no vehicle start"));
}

// In race mode a station stop serves as the finish. The opponent's engine enters it first, which
// fails the level for the player.
TEST_F(TrainCollisionHandlerTest, InTheRaceTheFirstTrainIntoTheFinishDecidesIt) {
    GlobalVariables::isMultiPlayerMode = true;
    tl::GameObject* opponent = tl::GameObject::Create("Opponent");
    opponent->AddComponent<TrainCollisionMultiPlayerHandler>()->isAI = true;
    auto* theirs = tl::GameObject::Create("EngineTrigger", opponent)->AddComponent<TrainCollisionHandler>();
    theirs->IsEngine = true;
    theirs->OnTriggerEnter(Zone("Finish", K::StationStop));
    EXPECT_EQ(GlobalVariables::mGameState, eGAME_STATE::LevelFailed);
    // The mode is static and would carry over into later tests. The check above is an EXPECT, so
    // this line is reached even when it fails.
    GlobalVariables::isMultiPlayerMode = false;
}

}  // namespace
