/*
 * Chooses the linear drag of a wheel's rigid body each frame: the level state decides first, then
 * the brake flag of the player's or the opponent's train. The spin cap is set just once, at the
 * start. Without a rigid body both steps do nothing.
 */
#include "train/TrainWheelsScript.h"

#include <algorithm>

#include "core/GlobalVariables.h"
#include "train/TrainControls.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "race/TrainCollisionMultiPlayerHandler.h"
#include "train/TrainMovementScript.h"

void TrainWheelsScript::Start() {
    tl::Rigidbody* body = GetComponent<tl::Rigidbody>();
    if (!body) return;
    const TrainMovementScript* train = TrainMovementScript::Instance();
    body->maxAngularVelocity = train ? train->maxAngularVelocity : 50.0f;
}

void TrainWheelsScript::Update() {
    tl::Rigidbody* body = GetComponent<tl::Rigidbody>();
    if (!body) return;
    const TrainControls* controls = TrainControls::Current();
    if (!controls) {
        body->drag = 0.1f;
        return;
    }
    using S = eGAME_STATE;
    const S state = GlobalVariables::mGameState;
    if (state == S::InitialDelay || state == S::LevelComplete || state == S::LevelFailed || state == S::Station) {
        body->drag = 50.0f;
        return;
    }
    // Only the race opponent's train carries the race handler on its root.
    const bool opponent = transform()->root()->gameObject()->GetComponent<TrainCollisionMultiPlayerHandler>() != nullptr;
    const bool braking = opponent ? controls->mb_IsAIBreak : controls->mb_IsBreak;
    if (braking) {
        // Each frame closes a fraction of the gap to 3, so the change slows down near the end: at
        // f_DragSpeed 0.5 and a 0.02 s frame the fraction is 0.01 and drag 0 becomes 0.03. Braking
        // straight after a hold starts at 50 and falls towards 3. The clamp stops a long frame
        // from overshooting.
        const float t = std::clamp(tl::Time::deltaTime() * f_DragSpeed, 0.0f, 1.0f);
        body->drag = body->drag + (3.0f - body->drag) * t;
    } else {
        body->drag = 0.0f;
    }
}
