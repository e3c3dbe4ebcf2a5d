/*
 * Drives a figure's animator from a set of bool flags. OnEnable either brings the flags back from
 * their saved copy and asks for an update, or saves the flags as they stand; Update passes them on
 * through ChangeState once for each request. Both tables hold pointers to members, so plain loops
 * do the restoring, saving, copying and applying. A new flag needs a saved twin, a row in each
 * table and a higher kFlagCount.
 */
#include "world/CharacterAnimSelector.h"

#include <array>

#include "platform/render/Animator.h"
#include "progress/GameManager.h"

namespace {

using Flag = bool CharacterAnimSelector::*;

// A row left out while kFlagCount counts it would be filled with null member pointers, which the
// loops would then follow.
struct FlagPair {
    Flag flag;
    Flag saved;
};

// The flags in their order, each with its saved copy.
constexpr std::array<FlagPair, CharacterAnimSelector::kFlagCount> kFlags{{
    {&CharacterAnimSelector::run, &CharacterAnimSelector::trun},
    {&CharacterAnimSelector::walk, &CharacterAnimSelector::twalk},
    {&CharacterAnimSelector::dead, &CharacterAnimSelector::tdead},
    {&CharacterAnimSelector::idle, &CharacterAnimSelector::tidle},
    {&CharacterAnimSelector::dancing, &CharacterAnimSelector::tdancing},
    {&CharacterAnimSelector::sitting, &CharacterAnimSelector::tsitting},
    {&CharacterAnimSelector::crouch, &CharacterAnimSelector::tcrouch},
    {&CharacterAnimSelector::climbingRope, &CharacterAnimSelector::tclimbingRope},
    {&CharacterAnimSelector::shoot, &CharacterAnimSelector::tshoot},
    {&CharacterAnimSelector::walkWithGun, &CharacterAnimSelector::twalkWithGun},
    {&CharacterAnimSelector::psycoRun, &CharacterAnimSelector::tpsycoRun},
    {&CharacterAnimSelector::slowRun, &CharacterAnimSelector::tslowRun},
    {&CharacterAnimSelector::sitOnRoad, &CharacterAnimSelector::tsitOnRoad},
    {&CharacterAnimSelector::yelling, &CharacterAnimSelector::tyelling},
    {&CharacterAnimSelector::talkingOnPhone, &CharacterAnimSelector::ttalkingOnPhone},
    {&CharacterAnimSelector::girlTalking, &CharacterAnimSelector::tgirlTalking},
    {&CharacterAnimSelector::tellingSecret, &CharacterAnimSelector::ttellingSecret},
    {&CharacterAnimSelector::hanging, &CharacterAnimSelector::thanging},
    {&CharacterAnimSelector::NormalWalk, &CharacterAnimSelector::tNormalWalk},
}};

struct Parameter {
    const char* name;
    Flag flag;
};

// The controller's parameter names, in the order they are set; the animation clips of
// the figures answer to these names.
constexpr std::array<Parameter, CharacterAnimSelector::kFlagCount> kParameters{{
    {"WithGun", &CharacterAnimSelector::walkWithGun},
    {"ClimbingRope", &CharacterAnimSelector::climbingRope},
    {"Dancing", &CharacterAnimSelector::dancing},
    {"Sitting", &CharacterAnimSelector::sitting},
    {"PsycoRun", &CharacterAnimSelector::psycoRun},
    {"TalkingOnPhone", &CharacterAnimSelector::talkingOnPhone},
    {"GirlTalking", &CharacterAnimSelector::girlTalking},
    {"TellingSecret", &CharacterAnimSelector::tellingSecret},
    {"SittingOnRoad", &CharacterAnimSelector::sitOnRoad},
    {"Yelling", &CharacterAnimSelector::yelling},
    {"Hanging", &CharacterAnimSelector::hanging},
    {"Run", &CharacterAnimSelector::run},
    {"Walk", &CharacterAnimSelector::walk},
    {"Dead", &CharacterAnimSelector::dead},
    {"Idle", &CharacterAnimSelector::idle},
    {"Crouch", &CharacterAnimSelector::crouch},
    {"Shoot", &CharacterAnimSelector::shoot},
    {"SlowRun", &CharacterAnimSelector::slowRun},
    {"NormalWalk", &CharacterAnimSelector::NormalWalk},
}};

}  // namespace

void CharacterAnimSelector::OnEnable() {
    GameManager* progress = GameManager::Instance();
    // A missing GameManager counts as its switch being off.
    const bool animationEnabled = progress && progress->isCharaterAnimationEnable;
    // All three switches must be off for the figure to go back to its saved flags; one that is on
    // makes the present flags the saved copy instead.
    if (!isCharacterMoveOnStation && !isCharaterAnimationEnable && !animationEnabled) {
        SetAllStateFalse();
        SetAllStateInitialCondition();
        _changeState = true;
    } else {
        // This branch doesn't set _changeState, so by itself it sends nothing to the animator.
        SetAllStateFinalCondition();
    }
}

void CharacterAnimSelector::Start() {
    tl::Animator* animator = GetComponent<tl::Animator>();
    // The object's own animator wins over one in its children.
    if (!animator) animator = GetComponentInChildren<tl::Animator>(true);
    _animator = animator;
}

void CharacterAnimSelector::Update() {
    if (!_changeState) return;
    // The request is spent even when ChangeState finds no animator, so it isn't tried again on
    // later frames.
    ChangeState();
    _changeState = false;
}

void CharacterAnimSelector::ChangeState() {
    tl::Animator* animator = _animator.get();
    if (!animator) return;
    // False flags are written too, so a flag cleared since the last time is also cleared in the
    // controller.
    for (const Parameter& p : kParameters) animator->SetBool(p.name, this->*p.flag);
}

void CharacterAnimSelector::SetAllStateFalse() {
    for (const FlagPair& f : kFlags) this->*f.flag = false;
}

void CharacterAnimSelector::SetAllStateInitialCondition() {
    for (const FlagPair& f : kFlags) this->*f.flag = this->*f.saved;
}

void CharacterAnimSelector::SetAllStateFinalCondition() {
    for (const FlagPair& f : kFlags) this->*f.saved = this->*f.flag;
}

// Adds walking to the flags already set; the others, such as idle, are not cleared, and the saved
// copy is left alone.
void CharacterAnimSelector::SetWalking() {
    walk = true;
    NormalWalk = true;
    _changeState = true;
}

// Leaves _changeState alone, so the copied flags reach the animator only once that is set.
void CharacterAnimSelector::CopyFlagsFrom(const CharacterAnimSelector& other) {
    for (const FlagPair& f : kFlags) {
        this->*f.flag = other.*f.flag;
        this->*f.saved = other.*f.saved;
    }
}
