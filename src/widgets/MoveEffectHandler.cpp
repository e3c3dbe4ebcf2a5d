/*
 * Restarts a slide-in at every enable: the element goes back to its remembered local position, and
 * a tween then brings it there from an offset point in world space.
 */
#include "widgets/MoveEffectHandler.h"

#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"

void MoveEffectHandler::OnEnable() {
    tl::Canvas::ForceUpdateCanvases();
    tl::Transform* t = transform();
    if (_InitialPosition == glm::vec3(0.0f)) _InitialPosition = t->localPosition();
    // The old tween must stop first, or it could go on moving the element after the reset.
    tl::Tween::Cancel(gameObject());
    t->SetLocalPosition(_InitialPosition);
    // Read after the reset, so a slide cut short by a disable does not shift the target. With
    // rest.y 300 and defaultValue 1000, Up starts at 1300 and Down at -700.
    const glm::vec3 rest = t->position();
    switch (_moveMode) {
        case eMOVE_MODE::Up:
            tl::Tween::MoveY(gameObject(), rest.y, moveTime).setFrom(rest.y + defaultValue).setDelay(moveDelay);
            break;
        case eMOVE_MODE::Down:
            tl::Tween::MoveY(gameObject(), rest.y, moveTime).setFrom(rest.y - defaultValue).setDelay(moveDelay);
            break;
        case eMOVE_MODE::Left:
            tl::Tween::MoveX(gameObject(), rest.x, moveTime).setFrom(rest.x - defaultValue).setDelay(moveDelay);
            break;
        case eMOVE_MODE::Right:
            tl::Tween::MoveX(gameObject(), rest.x, moveTime).setFrom(rest.x + defaultValue).setDelay(moveDelay);
            break;
    }
}
