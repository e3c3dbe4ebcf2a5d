/*
 * Builds passenger figures in the test engine, runs frames and judges the figures by where their
 * limbs point. Make puts the flags and the figure on one owner, Walk adds a mover so that the
 * figure really travels, and See turns the child objects' transforms and meshes into a Look for
 * the checks. A pose needs time to settle, so the tests set flags or motion first, then run
 * frames, and only then look.
 */
#include "models/FigureModel.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "models/FigureAnimation.h"
#include "world/CharacterAnimSelector.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/tween/WaypointMover.h"
#include "support/EngineFixture.h"

using tl::FigureAnimation;
using tl::FigureModel;
using tl::GameObject;
using Pose = FigureAnimation::Pose;

namespace {

// Searches direct children only and gives null when the name is absent. Arms must therefore be
// looked up under Body and legs under the figure's root.
GameObject* Child(GameObject* parent, const std::string& name) {
    for (tl::Transform* c : parent->transform().children())
        if (c->gameObject()->name == name) return c->gameObject();
    return nullptr;
}

// What an onlooker sees of a figure standing at the origin facing +Z: where its limbs point.
struct Look {
    // Measured from the figure's root, not from the world's ground, so it holds wherever the
    // figure is placed.
    float hipHeight;
    glm::vec3 bodyUp;
    glm::vec3 arm[2];  // shoulder toward hand (of the upper arm), left then right
    glm::vec3 leg[2];  // hip toward knee
    bool armBent[2];
    bool legsBent;
    bool seat;
};

// The forward angle of a limb pointing along `d` (0 hanging straight down, + forward).
float Swing(glm::vec3 d) { return std::atan2(d.z, -d.y); }

class FigureModelTest : public EngineTest {
protected:
    // Plain pointers into the engine's objects, good only until the engine is reset. The loops
    // that reset it make a new Person on each pass.
    struct Person {
        GameObject* owner;
        GameObject* root;
        FigureAnimation* animation;
        tl::Animator* animator;
        CharacterAnimSelector* flags;
    };

    Person Make(int variant = 2, glm::vec3 at = glm::vec3(0.0f)) {
        Person p{};
        p.owner = GameObject::Create("Passenger");
        p.owner->transform().SetPosition(at);
        p.animator = p.owner->AddComponent<tl::Animator>();
        p.flags = p.owner->AddComponent<CharacterAnimSelector>();
        p.root = FigureModel::Build(p.owner, variant);
        p.animation = p.root->GetComponent<FigureAnimation>();
        return p;
    }
    // Sets off along +Z at `speed`, with the game's walking flags.
    tl::WaypointMover* Walk(Person& p, float speed, float distance = 50.0f) {
        // The flags are separate booleans, so one left over from earlier would stand beside
        // walking and could change the pose.
        p.flags->SetAllStateFalse();
        p.flags->SetWalking();
        auto* mover = p.owner->AddComponent<tl::WaypointMover>();
        const glm::vec3 from = p.owner->transform().position();
        // The path is straight along +Z, which keeps the swing angles in the plane that Swing
        // measures. The default 50 units outlast the tests: 270 frames at speed 2.8 cover about
        // 12.6.
        mover->points = {from, from + glm::vec3(0.0f, 0.0f, distance)};
        mover->speed = speed;
        mover->StartMoving();
        return mover;
    }
    Look See(const Person& p) const {
        Look l{};
        GameObject* body = Child(p.root, "Body");
        const glm::vec3 base = p.root->transform().position();
        l.hipHeight = body->transform().position().y - base.y;
        l.bodyUp = body->transform().up();
        const char* arms[2] = {"ArmLeft", "ArmRight"};
        const char* legs[2] = {"LegLeft", "LegRight"};
        for (int s = 0; s < 2; ++s) {
            GameObject* arm = Child(body, arms[s]);
            GameObject* leg = Child(p.root, legs[s]);
            // A limb's up axis points from hand to shoulder, so it is negated. An arm at rest has
            // up (0, 1, 0), which gives (0, -1, 0) here and a Swing of 0.
            l.arm[s] = -arm->transform().up();
            l.leg[s] = -leg->transform().up();
            // Bending swaps the mesh, so the elbow is read by comparing mesh pointers. This works
            // because ArmMesh hands back the same mesh for the same variant and bend.
            l.armBent[s] = arm->GetComponent<tl::MeshRenderer>()->mesh == FigureModel::ArmMesh(p.animation->variant, true);
        }
        // The left leg speaks for both; a pose that bent only the right one would not show here.
        l.legsBent = Child(p.root, "LegLeft")->GetComponent<tl::MeshRenderer>()->mesh ==
                     FigureModel::LegMesh(p.animation->variant, true);
        // The seat object exists in every pose, so its renderer tells whether it can be seen.
        l.seat = Child(p.root, "Seat")->GetComponent<tl::MeshRenderer>()->enabled();
        return l;
    }
    // The number of times the left leg passes the vertical in `seconds`.
    int LegCrossings(const Person& p, double seconds) {
        int crossings = 0;
        float last = Swing(See(p).leg[0]);
        // Counts 60 frames to the second, so 4.0 seconds take 240 frames.
        for (int f = 0; f < static_cast<int>(seconds * 60.0); ++f) {
            Frames(1);
            const float now = Swing(See(p).leg[0]);
            // Compares signs, so going from -0.1 to 0.2 counts once however far the leg moved. A
            // full stride passes the vertical twice, once each way.
            if ((last < 0.0f) != (now < 0.0f)) ++crossings;
            last = now;
        }
        return crossings;
    }
};

TEST_F(FigureModelTest, HasItsPartsJointedAtShouldersAndHipsOnTheSmallLayer) {
    Person p = Make(5);
    ASSERT_NE(p.root, nullptr);
    EXPECT_EQ(p.root->transform().parent(), &p.owner->transform());
    EXPECT_EQ(p.root->layer, FigureModel::kLayer);
    ASSERT_NE(p.animation, nullptr);

    GameObject* body = Child(p.root, "Body");
    ASSERT_NE(body, nullptr);
    // The arms are children of the body and lean with it; the legs, seat and merged copy hang from
    // the root and do not.
    std::vector<GameObject*> parts{body, Child(body, "ArmLeft"), Child(body, "ArmRight"), Child(p.root, "LegLeft"),
                                   Child(p.root, "LegRight"), Child(p.root, "Seat"), Child(p.root, "Distant")};
    int drawn = 0;
    for (GameObject* g : parts) {
        ASSERT_NE(g, nullptr);
        SCOPED_TRACE(g->name);
        EXPECT_EQ(g->layer, FigureModel::kLayer);
        auto* r = g->GetComponent<tl::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_FALSE(r->isStatic);  // they move
        ASSERT_NE(r->mesh, nullptr);
        // The merged copy holds a whole figure in one mesh, hence its larger allowance.
        EXPECT_LE(r->mesh->triangleCount(), g->name == "Distant" ? 240u : 96u);
        if (r->enabled()) ++drawn;
    }
    EXPECT_EQ(drawn, 5);  // the suitcase only for sitting, the merged copy only far away

    // Arms hang from the shoulders, legs from the hips; standing, the soles are on the ground
    // and the head about 1.8 m up.
    Frames(1);
    // For a figure facing +Z its right side is +X, which the sideways lean in the pose cases also
    // relies on.
    EXPECT_NEAR(Child(body, "ArmRight")->transform().position().x, FigureModel::kShoulderOffset, 0.05f);
    EXPECT_NEAR(Child(body, "ArmLeft")->transform().position().x, -FigureModel::kShoulderOffset, 0.05f);
    EXPECT_NEAR(Child(p.root, "LegRight")->transform().position().y, FigureModel::kHipHeight, 0.02f);
    const tl::BoundingBox legs = Child(p.root, "LegLeft")->GetComponent<tl::MeshRenderer>()->worldBounds();
    const tl::BoundingBox top = body->GetComponent<tl::MeshRenderer>()->worldBounds();
    EXPECT_NEAR(legs.min.y, 0.0f, 0.03f);
    EXPECT_GT(top.max.y, 1.65f);
    EXPECT_LT(top.max.y, 1.9f);
}

TEST_F(FigureModelTest, VariantsDressDifferentlyAndRepeat) {
    // Variant numbers wrap both ways: -1 gives the last variant, and kVariants + 3 gives variant
    // 3. A bare % would leave -1 negative, so the low end needs its own check. Equal pointers also
    // show that the meshes are shared, not rebuilt.
    EXPECT_EQ(FigureModel::BodyMesh(-1), FigureModel::BodyMesh(FigureModel::kVariants - 1));
    EXPECT_EQ(FigureModel::ArmMesh(FigureModel::kVariants + 3, false), FigureModel::ArmMesh(3, false));
    for (int v = 1; v < FigureModel::kVariants; ++v) {
        SCOPED_TRACE(v);
        // Only neighbouring variants are compared, and by colour values; two further apart may
        // still match.
        EXPECT_NE(FigureModel::BodyMesh(v)->colors, FigureModel::BodyMesh(v - 1)->colors);
    }
}

TEST_F(FigureModelTest, WalkingSwingsTheLegsInOppositePhaseWithTheArmsAgainstThem) {
    Person p = Make();
    Walk(p, 1.8f);
    // Half a second for the walk to settle, so the strict checks below do not meet the blend out
    // of standing.
    Frames(30);
    ASSERT_EQ(p.animation->pose(), Pose::Walk);
    float widest = 0.0f;
    for (int f = 0; f < 120; ++f) {
        Frames(1);
        const Look l = See(p);
        const float left = Swing(l.leg[0]), right = Swing(l.leg[1]);
        widest = std::max(widest, std::abs(left));
        EXPECT_NEAR(left, -right, 0.02f) << "frame " << f;
        // The left arm goes forward with the right leg.
        if (std::abs(left) > 0.25f) {
            // The product is positive when the left arm and right leg are on the same side of the
            // vertical, both ahead or both behind. Near the vertical the signs mean little, so
            // only swings beyond 0.25 are judged.
            EXPECT_GT(Swing(l.arm[0]) * right, 0.0f) << "frame " << f;
        }
    }
    // The bounds are in radians: the widest swing must lie between about 17 and 40 degrees.
    EXPECT_GT(widest, 0.3f);  // a visible stride
    EXPECT_LT(widest, 0.7f);
}

TEST_F(FigureModelTest, StepsQuickenWithSpeed) {
    std::vector<int> crossings;
    for (float speed : {0.8f, 1.6f, 2.8f}) {
        SCOPED_TRACE(speed);
        tl::Engine::Get().Reset();
        Person p = Make();
        Walk(p, speed);
        Frames(30);
        EXPECT_EQ(p.animation->pose(), Pose::Walk);
        // The test gives the speed to the mover alone, so this shows that the animation follows
        // the real motion.
        EXPECT_NEAR(p.animation->speed(), speed, 0.05f);
        crossings.push_back(LegCrossings(p, 4.0));
    }
    EXPECT_LT(crossings[0], crossings[1]);
    EXPECT_LT(crossings[1], crossings[2]);
    // Somewhere near a person's cadence: about one stride a second at a stroll.
    EXPECT_GE(crossings[1], 6);
    // Two crossings make a stride, so 6 to 14 in four seconds allows 0.75 to 1.75 strides a
    // second.
    EXPECT_LE(crossings[1], 14);
}

TEST_F(FigureModelTest, StandingStillReturnsToRest) {
    Person p = Make();
    tl::WaypointMover* mover = Walk(p, 2.0f);
    Frames(100);
    // Makes sure the legs were off the vertical before the stop; otherwise the rest checked below
    // would prove nothing.
    ASSERT_GT(std::abs(Swing(See(p).leg[0])) + std::abs(Swing(See(p).leg[1])), 0.0f);
    mover->StopMoving();
    Frames(60);
    EXPECT_EQ(p.animation->pose(), Pose::Idle);  // still flagged walking, but going nowhere
    const Look l = See(p);
    EXPECT_NEAR(l.hipHeight, FigureModel::kHipHeight, 0.01f);
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        EXPECT_NEAR(Swing(l.leg[s]), 0.0f, 0.02f);
        EXPECT_NEAR(Swing(l.arm[s]), 0.0f, 0.08f);
        // Swing sees only fore and aft, so this also catches arms spread sideways: -0.95 allows
        // about 18 degrees from straight down.
        EXPECT_LT(l.arm[s].y, -0.95f);
    }
    EXPECT_GT(l.bodyUp.y, 0.99f);
}

TEST_F(FigureModelTest, ACrowdDoesNotStepInTime) {
    Person a = Make(1, glm::vec3(0.0f, 0.0f, 0.0f));
    Person b = Make(1, glm::vec3(1.3f, 0.0f, 0.0f));
    // Both have the same variant and speed and set off together, so a difference in step has to
    // come from the figures themselves.
    Walk(a, 1.8f);
    Walk(b, 1.8f);
    Frames(40);
    float apart = 0.0f;
    for (int f = 0; f < 60; ++f) {
        Frames(1);
        // Keeps the widest gap, since legs out of step still pass through equal angles at moments.
        apart = std::max(apart, std::abs(Swing(See(a).leg[0]) - Swing(See(b).leg[0])));
    }
    EXPECT_GT(apart, 0.1f);
}

TEST_F(FigureModelTest, APausedGameHoldsTheFigureMidStep) {
    Person p = Make();
    Walk(p, 1.8f);
    Frames(47);
    const float before = Swing(See(p).leg[0]);
    // Frames still run at scale 0 but game time stands still, so the angle must match exactly,
    // with no blend creeping on.
    tl::Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(Swing(See(p).leg[0]), before);
}

// The game's flags choose what the figure does; each pose is told by what an onlooker sees.
TEST_F(FigureModelTest, TheFlagsChooseThePose) {
    struct Case {
        const char* name;
        // A pointer to member, so each row can name the flag it raises and the loop can set it
        // without a switch.
        bool CharacterAnimSelector::*flag;
        float speed;
        Pose pose;
        std::function<bool(const Look&)> shows;
    };
    const auto down = [](glm::vec3 d) { return d.y < -0.95f; };
    // Requires at least about 24 degrees above the horizontal, so an arm merely held out in front
    // does not count as up.
    const auto up = [](glm::vec3 d) { return d.y > 0.4f; };
    // The pose depends on motion as well as the flag: walk at speed 0 must give Idle, and sitting
    // at speed 1.5 must give Walk. The limits leave room for movement within a pose while telling
    // it from standing, such as a hip below 0.55 against 0.9.
    const std::vector<Case> cases{
        {"idle stands with arms down", &CharacterAnimSelector::idle, 0.0f, Pose::Idle,
         [&](const Look& l) { return std::abs(l.hipHeight - 0.9f) < 0.02f && down(l.arm[0]) && down(l.arm[1]) && down(l.leg[0]); }},
        {"walk flagged but standing stays at rest", &CharacterAnimSelector::walk, 0.0f, Pose::Idle,
         [&](const Look& l) { return down(l.leg[0]) && down(l.leg[1]); }},
        {"run leans in with elbows bent", &CharacterAnimSelector::run, 2.5f, Pose::Run,
         [](const Look& l) { return l.bodyUp.z > 0.15f && l.armBent[0] && l.armBent[1]; }},
        {"sitting sits on a case with knees bent", &CharacterAnimSelector::sitting, 0.0f, Pose::Sit,
         [](const Look& l) { return l.hipHeight < 0.55f && l.legsBent && l.seat; }},
        {"sitting on the road has the legs out in front", &CharacterAnimSelector::sitOnRoad, 0.0f, Pose::SitOnGround,
         [](const Look& l) { return l.hipHeight < 0.2f && l.leg[0].z > 0.9f && l.leg[1].z > 0.9f && !l.seat; }},
        {"crouch squats leaning forward", &CharacterAnimSelector::crouch, 0.0f, Pose::Crouch,
         [](const Look& l) { return l.hipHeight < 0.6f && l.legsBent && l.bodyUp.z > 0.3f; }},
        {"yelling waves one arm overhead", &CharacterAnimSelector::yelling, 0.0f, Pose::Wave,
         [&](const Look& l) { return up(l.arm[1]) && down(l.arm[0]); }},
        {"dancing cheers with both arms up", &CharacterAnimSelector::dancing, 0.0f, Pose::Cheer,
         [&](const Look& l) { return up(l.arm[0]) && up(l.arm[1]); }},
        {"on the phone the hand is raised to the head", &CharacterAnimSelector::talkingOnPhone, 0.0f, Pose::Phone,
         [](const Look& l) { return l.armBent[1] && l.arm[1].z > 0.8f && !l.armBent[0]; }},
        {"talking gestures with bent arms", &CharacterAnimSelector::girlTalking, 0.0f, Pose::Talk,
         [](const Look& l) { return l.armBent[0] && l.armBent[1]; }},
        {"telling a secret leans over, hand to mouth", &CharacterAnimSelector::tellingSecret, 0.0f, Pose::Secret,
         [](const Look& l) { return l.armBent[1] && l.bodyUp.x > 0.08f; }},
        {"shooting holds both arms out in front", &CharacterAnimSelector::shoot, 0.0f, Pose::Aim,
         [](const Look& l) { return l.arm[0].z > 0.9f && l.arm[1].z > 0.9f; }},
        {"dead lies on its back", &CharacterAnimSelector::dead, 0.0f, Pose::Lie,
         [](const Look& l) { return l.hipHeight < 0.2f && std::abs(l.bodyUp.y) < 0.1f && l.leg[0].z > 0.9f; }},
        {"hanging reaches up with both arms", &CharacterAnimSelector::hanging, 0.0f, Pose::Hang,
         [](const Look& l) { return l.arm[0].y > 0.9f && l.arm[1].y > 0.9f; }},
        {"a seated figure sent off walks rather than slide", &CharacterAnimSelector::sitting, 1.5f, Pose::Walk,
         [](const Look& l) { return !l.seat && !l.legsBent; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tl::Engine::Get().Reset();
        Person p = Make(4);
        // Walk raises the walking flag itself, so it comes before the flags are cleared. The other
        // way round, it would wipe out the flag under test.
        if (c.speed > 0.0f) Walk(p, c.speed);
        p.flags->SetAllStateFalse();
        p.flags->*c.flag = true;
        // The flag is written straight to its field and not through a setter, so _changeState is
        // raised here too.
        p.flags->_changeState = true;
        Frames(45);
        EXPECT_EQ(p.animation->pose(), c.pose) << tl::EnumToString(p.animation->pose());
        // pose() tells only what was chosen; this checks that the limbs got there within the 45
        // frames.
        EXPECT_TRUE(c.shows(See(p)));
    }
}

TEST_F(FigureModelTest, FarFromTheCameraOneMergedCopyStandsInForTheLimbs) {
    GameObject* eye = GameObject::Create("Camera");
    eye->tag = "MainCamera";
    eye->AddComponent<tl::Camera>();
    Person p = Make(6);
    // Sitting is used because it shows the seat, a part that standing leaves hidden and that must
    // also vanish and return with distance.
    p.flags->sitting = true;
    p.flags->_changeState = true;
    auto* distant = Child(p.root, "Distant")->GetComponent<tl::MeshRenderer>();
    auto* body = Child(p.root, "Body")->GetComponent<tl::MeshRenderer>();
    auto* seat = Child(p.root, "Seat")->GetComponent<tl::MeshRenderer>();

    eye->transform().SetPosition(glm::vec3(0.0f, 2.0f, -10.0f));
    Frames(30);
    EXPECT_FALSE(distant->enabled());
    EXPECT_TRUE(body->enabled());
    EXPECT_TRUE(seat->enabled());

    eye->transform().SetPosition(glm::vec3(0.0f, 2.0f, -80.0f));
    // Two frames are enough here, as the change to the merged copy is a switch and not a blend.
    Frames(2);
    EXPECT_TRUE(p.animation->showingDistantCopy());
    EXPECT_TRUE(distant->enabled());
    EXPECT_FALSE(body->enabled());
    EXPECT_FALSE(seat->enabled());
    // The copy keeps the pose: seated, suitcase and all.
    EXPECT_EQ(distant->mesh, FigureModel::PosedMesh(6, Pose::Sit));
    // A standing figure's top is above 1.65, so staying under 1.5 shows that the copy is really
    // seated.
    EXPECT_LT(distant->mesh->bounds().max.y, 1.5f);

    // Coming back to 20 units must bring the limbs back, so the switch lies somewhere between 20
    // and 80. The seat returns as well, because the figure is still sitting.
    eye->transform().SetPosition(glm::vec3(0.0f, 2.0f, -20.0f));
    Frames(2);
    EXPECT_FALSE(distant->enabled());
    EXPECT_TRUE(body->enabled());
    EXPECT_TRUE(seat->enabled());
}

}  // namespace
