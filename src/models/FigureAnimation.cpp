/*
 * Turns a figure's measured movement and its animator's flags into limb positions, once a frame.
 * LateUpdate gives the smoothed speed to Choose, passes the chosen pose to Evaluate for a set of
 * joint values, mixes those with the pose being left and hands the result to Apply, which gets
 * each part's position and rotation from Place. Choose, Evaluate, Rest and Place keep no state, so
 * the merged copy can be built from the same numbers as the moving limbs. The latest mix stays in
 * joints_, from which the next blend starts and the limbs are placed when they come back into
 * view.
 */
#include "models/FigureAnimation.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "models/FigureModel.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

namespace tl {
namespace {

constexpr float kTau = glm::two_pi<float>();
// A change of pose blends over this long.
constexpr float kBlendSeconds = 0.25f;
// Ground speeds (units per second) at which a figure counts as setting off and as stopped;
// the gap keeps a figure that creeps along from flickering between walking and standing.
constexpr float kSetsOff = 0.3f;
constexpr float kStops = 0.15f;
// Faster than this a figure runs whatever its flags say.
constexpr float kRunsFrom = 3.2f;
// A jump farther than this in one frame is the figure being put somewhere, not walking there.
constexpr float kJump = 3.0f;

float Wave(double clock, float hertz, float offset = 0.0f) {
    return std::sin(static_cast<float>(std::fmod(clock * hertz, 1.0)) * kTau + offset);
}

// Breathing, a slow shift of weight from foot to foot and a glance about: what keeps a
// standing figure from looking like a statue.
void Breathe(FigureAnimation::Joints& j, double t) {
    // These add to the joints, so a pose calls Breathe first and then shifts or replaces single
    // joints. The sway runs at a third of the breathing rate and the twist at a sixth, so the
    // whole motion repeats only about every 22 seconds.
    j.hipHeight += 0.004f * Wave(t, 0.27f);
    j.lean += 0.015f * Wave(t, 0.27f, 0.5f);
    j.sway += 0.03f * Wave(t, 0.09f);
    j.twist += 0.05f * Wave(t, 0.045f, 1.3f);
}

// The arms' starting point for every pose. It overwrites the arm joints, so Evaluate calls it
// before the pose's own case. The right arm runs 0.7 radians ahead of the left, so the two do not
// drift as one.
void ArmsDown(FigureAnimation::Joints& j, double t) {
    for (std::size_t s = 0; s < 2; ++s) {
        j.armSwing[s] = 0.04f * Wave(t, 0.27f, 0.7f * static_cast<float>(s));
        j.armSpread[s] = 0.09f;
        j.armBent[s] = false;
        j.legSpread[s] = 0.035f;
    }
}

// The length of one walk cycle (two steps) at a speed: longer strides as the pace rises, so
// both stride and cadence grow with speed, as people's do.
float CycleLength(FigureAnimation::Pose pose, float speed) {
    // Running at 4 units a second gives 1.2 + 1.2 = 2.4 units a cycle; walking at 1 gives 1.15.
    // The lower bounds also keep the divisor in LateUpdate above zero when the figure stands
    // still.
    if (pose == FigureAnimation::Pose::Run) return std::clamp(1.2f + 0.3f * speed, 1.6f, 3.0f);
    return std::clamp(0.8f + 0.35f * speed, 1.0f, 1.9f);
}

float Mix(float a, float b, float t) { return a + (b - a) * t; }

// Angles and heights are mixed one by one. The bent and seat flags have no value in between, so
// they stay as copied from the nearer pose.
FigureAnimation::Joints Mix(const FigureAnimation::Joints& a, const FigureAnimation::Joints& b, float t) {
    FigureAnimation::Joints j = t < 0.5f ? a : b;  // the meshes switch halfway
    j.hipHeight = Mix(a.hipHeight, b.hipHeight, t);
    j.lean = Mix(a.lean, b.lean, t);
    j.sway = Mix(a.sway, b.sway, t);
    j.twist = Mix(a.twist, b.twist, t);
    for (std::size_t s = 0; s < 2; ++s) {
        j.armSwing[s] = Mix(a.armSwing[s], b.armSwing[s], t);
        j.armSpread[s] = Mix(a.armSpread[s], b.armSpread[s], t);
        j.legSwing[s] = Mix(a.legSwing[s], b.legSwing[s], t);
        j.legSpread[s] = Mix(a.legSpread[s], b.legSpread[s], t);
    }
    return j;
}

// The limb hangs along its own −Y. The swing comes first, negated because a positive turn about X
// would carry the limb back. The spread then tilts it about Z, and `side` (−1 left, 1 right)
// mirrors the tilt so that a positive spread goes outward on both sides.
glm::quat Limb(float swing, float spread, float side) {
    return glm::angleAxis(side * spread, glm::vec3(0, 0, 1)) * glm::angleAxis(-swing, glm::vec3(1, 0, 0));
}

// Switches this part's own renderer and no other, so the arms have to be hidden separately from
// the body they hang on. A part that is not set is passed over.
void Show(const Ref<GameObject>& part, bool on) {
    if (GameObject* g = part.get())
        if (auto* r = g->GetComponent<MeshRenderer>()) r->SetEnabled(on);
}

void UseMesh(const Ref<GameObject>& part, const std::shared_ptr<Mesh>& mesh) {
    if (GameObject* g = part.get())
        if (auto* r = g->GetComponent<MeshRenderer>()) r->mesh = mesh;
}

}  // namespace

// The order of the tests is the order of precedence, since several flags may be true at once.
// Lying and hanging come before travel, so a figure carried along in either state does not walk.
// Sitting and the gestures come after it, so a figure that has set off walks even while "Sitting"
// is still true. Without an animator each flag reads false and speed alone decides.
FigureAnimation::Pose FigureAnimation::Choose(const Animator* animator, bool moving, float speed) {
    const auto on = [animator](const char* name) { return animator && animator->GetBool(name); };
    if (on("Dead")) return Pose::Lie;
    if (on("Hanging") || on("ClimbingRope")) return Pose::Hang;
    if (moving) return on("Run") || on("PsycoRun") || on("SlowRun") || speed > kRunsFrom ? Pose::Run : Pose::Walk;
    if (on("Sitting")) return Pose::Sit;
    if (on("SittingOnRoad")) return Pose::SitOnGround;
    if (on("Crouch")) return Pose::Crouch;
    if (on("Dancing")) return Pose::Cheer;
    if (on("Yelling")) return Pose::Wave;
    if (on("TalkingOnPhone")) return Pose::Phone;
    if (on("TellingSecret")) return Pose::Secret;
    if (on("GirlTalking")) return Pose::Talk;
    if (on("Shoot")) return Pose::Aim;
    // "Idle", a walk that has not set off yet, or nothing at all: standing.
    return Pose::Idle;
}

FigureAnimation::Joints FigureAnimation::Evaluate(Pose pose, double t, double cycle, float speed) {
    Joints j;
    // Each case below overrides or adds to these defaults; joints it leaves alone keep them.
    j.hipHeight = FigureModel::kHipHeight;
    ArmsDown(j, t);
    // Only the fraction of the cycle count matters: 7.25 cycles give a quarter turn, where the
    // left leg is farthest forward.
    const float step = static_cast<float>(std::fmod(cycle, 1.0)) * kTau;
    switch (pose) {
    case Pose::Idle:
        Breathe(j, t);
        break;
    case Pose::Walk: {
        // The swing widens with speed: 1.5 units a second gives 0.2 + 0.195 = 0.395 radians, and
        // the cap is reached near 2.7.
        const float a = std::min(0.2f + 0.13f * speed, 0.55f);
        const float s = std::sin(step);
        j.legSwing = {a * s, -a * s};
        // Each arm goes against the leg on its own side, at three quarters of its swing.
        j.armSwing = {-0.75f * a * s, 0.75f * a * s};
        j.armSpread = {0.1f, 0.1f};
        j.hipHeight -= 0.03f * (a / 0.55f) * s * s;  // lowest with the feet apart
        j.lean = 0.04f + 0.02f * std::min(speed, 3.0f);
        j.twist = -0.12f * a * s;  // the shoulders turn against the hips
        break;
    }
    case Pose::Run: {
        const float a = std::min(0.55f + 0.05f * speed, 0.85f);
        const float s = std::sin(step);
        j.legSwing = {a * s, -a * s};
        j.armBent = {true, true};
        j.armSwing = {0.35f - 0.9f * a * s, 0.35f + 0.9f * a * s};
        j.armSpread = {0.15f, 0.15f};
        // The square peaks twice a cycle, once for each stride, moving the hip between 0.06 and
        // 0.01 below standing height.
        j.hipHeight += -0.06f + 0.05f * s * s;  // up in the air between strides
        j.lean = std::min(0.18f + 0.02f * speed, 0.3f);
        j.twist = -0.15f * a * s;
        break;
    }
    case Pose::Wave:
        Breathe(j, t);
        j.lean -= 0.04f;
        j.armSwing[1] = 0.25f;
        // A spread of 0 hangs straight down and about 3.14 points straight up, so 2.2 to 2.9 keeps
        // the hand waving above the shoulder.
        j.armSpread[1] = 2.55f + 0.35f * Wave(t, 1.6f);
        break;
    case Pose::Cheer: {
        const float b = Wave(t, 1.8f);
        // The quarter-turn offset makes the wave a cosine, so the bracket runs from 0 to 1 and the
        // hip dips by at most 0.045, twice for each sway.
        j.hipHeight -= 0.045f * (0.5f - 0.5f * Wave(t, 3.6f, glm::half_pi<float>()));
        j.sway = 0.08f * b;
        j.twist = 0.1f * Wave(t, 0.9f);
        j.armSwing = {0.3f, 0.3f};
        j.armSpread = {2.45f + 0.3f * b, 2.45f - 0.3f * b};
        j.legSwing = {0.12f * b, -0.12f * b};
        break;
    }
    case Pose::Phone:
        Breathe(j, t);
        j.armBent[1] = true;
        // With the elbow at a right angle this brings the upper arm near level and the forearm
        // near upright, so the hand ends about 0.2 above the shoulder.
        j.armSwing[1] = 1.35f;
        j.armSpread[1] = -0.3f;
        break;
    case Pose::Talk:
        Breathe(j, t);
        j.twist += 0.06f * Wave(t, 0.3f);
        j.armBent = {true, true};
        // The hands move at different rates and by different amounts, so they do not gesture in
        // step.
        j.armSwing = {0.25f + 0.12f * Wave(t, 0.6f, 2.0f), 0.5f + 0.25f * Wave(t, 0.8f)};
        j.armSpread = {0.12f, 0.15f + 0.05f * Wave(t, 1.1f)};
        break;
    case Pose::Secret:
        Breathe(j, t);
        j.sway += 0.12f;
        j.lean += 0.12f;
        j.armBent[1] = true;
        j.armSwing[1] = 1.15f;
        j.armSpread[1] = -0.4f;
        break;
    case Pose::Aim:
        Breathe(j, t);
        j.lean += 0.05f;
        j.armSwing = {1.5f, 1.5f};
        j.armSpread = {-0.22f, -0.22f};
        j.legSwing = {0.12f, -0.1f};
        j.legSpread = {0.06f, 0.06f};
        break;
    case Pose::Sit:
        // Set outright because the suitcase fixes the height. The bent thigh reaches 0.08 below
        // the hip, so at 0.47 it rests just over the case's top at 0.38, and the sole, 0.47 below
        // the hip, meets the ground.
        j.hipHeight = 0.47f + 0.003f * Wave(t, 0.27f);
        j.lean = 0.06f + 0.015f * Wave(t, 0.27f, 0.5f);
        j.legsBent = true;
        j.legSpread = {0.06f, 0.06f};
        j.armSwing = {0.5f, 0.5f};
        j.armSpread = {0.12f, 0.12f};
        j.seat = true;
        break;
    case Pose::SitOnGround:
        j.hipHeight = 0.12f;
        j.lean = -0.2f + 0.015f * Wave(t, 0.27f);
        j.legSwing = {1.5f, 1.5f};
        j.legSpread = {0.08f, 0.08f};
        j.armSwing = {-0.55f, -0.55f};
        j.armSpread = {0.25f, 0.25f};
        break;
    case Pose::Crouch:
        j.hipHeight = 0.5f;
        j.lean = 0.5f + 0.015f * Wave(t, 0.3f);
        j.legsBent = true;
        // Tipping the bent legs back lowers the middle of the soles from 0.47 to about 0.51 below
        // the hip, to suit the higher hip of this pose.
        j.legSwing = {-0.1f, -0.1f};
        j.legSpread = {0.12f, 0.12f};
        j.armSwing = {0.7f, 0.7f};
        j.armSpread = {0.1f, 0.1f};
        break;
    case Pose::Lie:
        j.hipHeight = 0.12f;
        // The torso tips back a quarter turn. The legs do not turn with it, so they need their own
        // quarter turn forward to lie in line with it; the arms do, so zero swing leaves them
        // alongside.
        j.lean = -glm::half_pi<float>();
        j.legSwing = {glm::half_pi<float>(), glm::half_pi<float>()};
        j.legSpread = {0.05f, 0.05f};
        j.armSwing = {0.0f, 0.0f};
        j.armSpread = {0.35f, 0.35f};
        break;
    case Pose::Hang: {
        const float s = 0.12f * Wave(t, 0.5f);
        j.lean = 0.05f;
        // Half a turn would point the arms straight up; stopping 0.15 short leaves the hands
        // slightly in front.
        j.armSwing = {glm::pi<float>() - 0.15f, glm::pi<float>() - 0.15f};
        j.armSpread = {0.25f, 0.25f};
        j.legSwing = {s, -s};
        break;
    }
    }
    return j;
}

// At cycle 0 the gait's sine is zero, so Walk and Run give level legs rather than a stride. The
// result depends on the pose alone, so a mesh made from it can be kept.
FigureAnimation::Joints FigureAnimation::Rest(Pose pose) { return Evaluate(pose, 0.0, 0.0, 0.0f); }

FigureAnimation::Placement FigureAnimation::Place(const Joints& j) {
    Placement p;
    p.body.position = glm::vec3(0.0f, j.hipHeight, 0.0f);
    // Applied from right to left: sway, lean, then the turn about the vertical, so the lean stays
    // toward the figure's own front whichever way it twists.
    p.body.rotation = glm::angleAxis(j.twist, glm::vec3(0, 1, 0)) * glm::angleAxis(j.lean, glm::vec3(1, 0, 0)) *
                      glm::angleAxis(-j.sway, glm::vec3(0, 0, 1));
    for (std::size_t s = 0; s < 2; ++s) {
        const float side = s == 0 ? -1.0f : 1.0f;
        p.arms[s].position = glm::vec3(side * FigureModel::kShoulderOffset, FigureModel::kShoulderHeight, 0.0f);
        p.arms[s].rotation = Limb(j.armSwing[s], j.armSpread[s], side);
        // The legs share the torso's hip height but not its rotation, so leaning or twisting does
        // not drag the feet along.
        p.legs[s].position = glm::vec3(side * FigureModel::kHipOffset, j.hipHeight, 0.0f);
        p.legs[s].rotation = Limb(j.legSwing[s], j.legSpread[s], side);
    }
    return p;
}

void FigureAnimation::Apply(const Joints& j) {
    const Placement p = Place(j);
    if (GameObject* b = body.get()) {
        b->transform().SetLocalPosition(p.body.position);
        b->transform().SetLocalRotation(p.body.rotation);
    }
    for (std::size_t s = 0; s < 2; ++s) {
        if (GameObject* a = arms[s].get()) {
            a->transform().SetLocalPosition(p.arms[s].position);
            a->transform().SetLocalRotation(p.arms[s].rotation);
        }
        if (GameObject* l = legs[s].get()) {
            l->transform().SetLocalPosition(p.legs[s].position);
            l->transform().SetLocalRotation(p.legs[s].rotation);
        }
        const int arm = j.armBent[s] ? 1 : 0;
        // The mesh is exchanged only when the elbow changes. The record starts at −1, so the first
        // call sets it in either case.
        if (armMesh_[s] != arm) {
            UseMesh(arms[s], FigureModel::ArmMesh(variant, j.armBent[s]));
            armMesh_[s] = arm;
        }
    }
    const int leg = j.legsBent ? 1 : 0;
    if (legMesh_ != leg) {
        for (const auto& l : legs) UseMesh(l, FigureModel::LegMesh(variant, j.legsBent));
        legMesh_ = leg;
    }
    if (MeshRenderer* r = seat.get()) {
        // The merged copy has its own suitcase, so the separate one stays hidden while the copy is
        // drawn.
        const bool on = j.seat && !far_;
        if (r->enabled() != on) r->SetEnabled(on);
    }
}

void FigureAnimation::Start() {
    // Each figure its own point in its stride and its breathing, and its own tempo, taken from
    // where it stands so every run of a level gives the same crowd.
    const glm::vec3 p = transform()->position();
    // Hashes the tenth-of-a-unit cell the figure stands in together with its variant, so two
    // variants in one cell still differ. The cast through a signed integer keeps negative
    // coordinates well defined.
    auto h = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(p.x * 10.0f))) * 73856093u;
    h ^= static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(p.z * 10.0f))) * 19349663u;
    h ^= static_cast<std::uint32_t>(variant + 1) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Separate bits feed each value: a start within one cycle, a clock up to 40 seconds in, and a
    // tempo from 0.88 (bits all 0) to 1.12 (bits all 1).
    cycles_ = static_cast<double>(h & 1023u) / 1024.0;
    clock_ = static_cast<double>((h >> 10) & 1023u) / 1024.0 * 40.0;
    pace_ = 0.88f + 0.24f * static_cast<float>((h >> 20) & 255u) / 255.0f;
    last_ = p;
    tracking_ = true;
    animator_ = GetComponentInParent<Animator>();
    joints_ = Rest(pose_);
    from_ = joints_;
}

void FigureAnimation::LateUpdate() {
    const float dt = Time::deltaTime();
    if (dt <= 0.0f) return;  // paused: hold the pose

    const glm::vec3 p = transform()->position();
    if (!tracking_) {
        last_ = p;
        tracking_ = true;
    }
    float step = glm::length(glm::vec2(p.x - last_.x, p.z - last_.z));
    last_ = p;
    if (step > kJump) step = 0.0f;
    // Closes a share of the gap to this frame's speed: 16 percent at a dt of 0.02. The cap at 1
    // keeps a long frame from overshooting, and the return above rules out a division by zero.
    speed_ += (step / dt - speed_) * std::min(1.0f, dt * 8.0f);
    // A speed of 0.2 keeps a walker walking but does not set a standing figure off.
    moving_ = speed_ > (moving_ ? kStops : kSetsOff);
    clock_ += static_cast<double>(dt * pace_);

    if (!animator_) animator_ = GetComponentInParent<Animator>();
    const Pose next = Choose(animator_.get(), moving_, speed_);
    if (next != pose_) {
        // Starts from the joints as last mixed, so a change in the middle of a blend causes no
        // jump.
        from_ = joints_;
        blend_ = 0.0f;
        pose_ = next;
    }
    // Steps follow the ground covered, so the feet do not skate whatever the speed.
    cycles_ += static_cast<double>(step / CycleLength(pose_, speed_));

    const Joints target = Evaluate(pose_, clock_, cycles_, speed_);
    blend_ = std::min(1.0f, blend_ + dt / kBlendSeconds);
    // Eases in and out: a blend of 0.2 gives about 0.10, and 0.5 gives 0.5.
    const float t = blend_ * blend_ * (3.0f - 2.0f * blend_);
    joints_ = blend_ < 1.0f ? Mix(from_, target, t) : target;

    // Must follow the update of joints_, which it uses to place returning limbs.
    UpdateDistance();
    if (!far_) Apply(joints_);
}

void FigureAnimation::UpdateDistance() {
    bool far = false;
    if (const Camera* camera = Camera::main()) {
        // At the default 40, the copy appears beyond 40 and the limbs return at 38. Without a main
        // camera the limbs are drawn.
        const float d = glm::distance(camera->transform()->position(), transform()->position());
        // A little slack either way, so a figure at the edge does not flicker between the two.
        far = d > (far_ ? distantFrom - 2.0f : distantFrom);
    }
    if (far != far_) {
        far_ = far;
        Show(body, !far);
        for (std::size_t s = 0; s < 2; ++s) {
            Show(arms[s], !far);
            Show(legs[s], !far);
        }
        if (MeshRenderer* r = seat.get()) r->SetEnabled(!far && joints_.seat);
        if (MeshRenderer* r = distant.get()) r->SetEnabled(far);
        // The limbs were not moved while hidden, so they are brought up to date here.
        if (!far) Apply(joints_);
    }
    // The copy changes pose at once, without a blend, and its mesh is looked up only when the pose
    // differs from the one it shows.
    if (far_ && distantPose_ != static_cast<int>(pose_)) {
        if (MeshRenderer* r = distant.get()) r->mesh = FigureModel::PosedMesh(variant, pose_);
        distantPose_ = static_cast<int>(pose_);
    }
}

}  // namespace tl
