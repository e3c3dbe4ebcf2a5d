#pragma once

#include <array>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/EnumNames.h"
#include "platform/scene/Object.h"

namespace tl {

class Animator;
class GameObject;
class MeshRenderer;

// Moves the limbs of a figure built by FigureModel. Every frame it reads the figure's
// animation controller (the booleans the game sets: "Walk", "Idle", "Sitting", "Yelling"...),
// measures how fast the figure really travels and poses torso, arms and legs to match: a walk
// or run whose steps keep pace with the ground covered, idle breathing and sway, a wave, a
// cheer, a phone call, sitting on a suitcase, lying down. Poses blend into each other over a
// quarter of a second. It runs on the game's scaled clock only, so a headless run repeats
// exactly and a paused game freezes the figures mid-step.
//
// Far from the camera the five limbs give way to one merged copy in the current pose's rest
// shape: one draw instead of five for a figure too small to show its steps.
class FigureAnimation : public Component {
public:
    enum class Pose { Idle, Walk, Run, Wave, Cheer, Phone, Talk, Secret, Aim, Sit, SitOnGround, Crouch, Lie, Hang };

    // Joint angles in radians. Index 0 is the figure's left (−X), 1 its right (+X).
    // Swing turns a limb forward (+) or back (−) about the shoulder or hip; spread lifts it
    // out to the side (+) or across the body (−).
    struct Joints {
        float hipHeight = 0.0f;  // the hip joints above the ground
        float lean = 0.0f;       // torso forward (+) or back (−)
        float sway = 0.0f;       // torso tilt toward its right (+)
        float twist = 0.0f;      // torso turn about the vertical
        std::array<float, 2> armSwing{};
        std::array<float, 2> armSpread{};
        std::array<float, 2> legSwing{};
        std::array<float, 2> legSpread{};
        std::array<bool, 2> armBent{};  // elbow at a right angle
        bool legsBent = false;          // knees at a right angle
        bool seat = false;              // sitting on the suitcase
    };

    // Where each part sits relative to its parent: the body and legs in the figure's space, the
    // arms in the body's.
    struct Frame {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct Placement {
        Frame body;
        std::array<Frame, 2> arms;
        std::array<Frame, 2> legs;
    };

    // Set by FigureModel::Build.
    int variant = 0;
    Ref<GameObject> body;
    std::array<Ref<GameObject>, 2> arms;
    std::array<Ref<GameObject>, 2> legs;
    Ref<MeshRenderer> seat;
    Ref<MeshRenderer> distant;

    // Beyond this distance from the main camera the merged copy is drawn instead of the limbs.
    float distantFrom = 40.0f;

    void Start() override;
    void LateUpdate() override;

    Pose pose() const { return pose_; }
    const Joints& joints() const { return joints_; }
    // Ground speed in units per second, smoothed over a few frames.
    float speed() const { return speed_; }
    // Steps taken so far, in whole walk cycles (two steps each).
    double cycles() const { return cycles_; }
    bool showingDistantCopy() const { return far_; }

    // The pose the controller's booleans ask for, given whether the figure is travelling and
    // how fast: anyone who travels walks (or runs, when told to or when fast) rather than glide.
    static Pose Choose(const Animator* animator, bool moving, float speed);
    // The joints of a pose at `clock` seconds, `cycle` walk cycles into a gait at `speed`.
    static Joints Evaluate(Pose pose, double clock, double cycle, float speed);
    // The same pose held still (what the merged distant copy shows).
    static Joints Rest(Pose pose);
    static Placement Place(const Joints& j);
    // Places the limbs of a figure at the given joints.
    void Apply(const Joints& j);

private:
    void UpdateDistance();

    Ref<Animator> animator_;
    Pose pose_ = Pose::Idle;
    Joints joints_;
    Joints from_;          // where the last change of pose started
    float blend_ = 1.0f;   // 0 at a change of pose, 1 once it is complete
    glm::vec3 last_{0.0f};
    bool tracking_ = false;
    bool moving_ = false;
    float speed_ = 0.0f;
    double cycles_ = 0.0;
    double clock_ = 0.0;
    float pace_ = 1.0f;    // this figure's own tempo, so a crowd does not move as one
    bool far_ = false;
    int distantPose_ = -1;
    std::array<int, 2> armMesh_{-1, -1};  // which arm mesh each arm shows (0 straight, 1 bent)
    int legMesh_ = -1;
};

}  // namespace tl

TL_ENUM_NAMES(tl::FigureAnimation::Pose, {tl::FigureAnimation::Pose::Idle, "Idle"}, {tl::FigureAnimation::Pose::Walk, "Walk"},
              {tl::FigureAnimation::Pose::Run, "Run"}, {tl::FigureAnimation::Pose::Wave, "Wave"},
              {tl::FigureAnimation::Pose::Cheer, "Cheer"}, {tl::FigureAnimation::Pose::Phone, "Phone"},
              {tl::FigureAnimation::Pose::Talk, "Talk"}, {tl::FigureAnimation::Pose::Secret, "Secret"},
              {tl::FigureAnimation::Pose::Aim, "Aim"}, {tl::FigureAnimation::Pose::Sit, "Sit"},
              {tl::FigureAnimation::Pose::SitOnGround, "SitOnGround"}, {tl::FigureAnimation::Pose::Crouch, "Crouch"},
              {tl::FigureAnimation::Pose::Lie, "Lie"}, {tl::FigureAnimation::Pose::Hang, "Hang"})
