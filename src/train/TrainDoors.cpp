#include "train/TrainDoors.h"

#include <array>
#include <string>

#include <glm/vec3.hpp>

#include "platform/scene/Log.h"
#include "platform/tween/Tween.h"
#include "train/TrainMovementScript.h"

void TrainDoors::Open(const TrainMovementScript& train) { Slide(train, 1.0f); }

void TrainDoors::Close(const TrainMovementScript& train) { Slide(train, -1.0f); }

void TrainDoors::Slide(const TrainMovementScript& train, float way) {
    const float x = train._fDoorOpenXVal * way;
    const float z = train._fDoorOpenZVal * way;
    for (std::size_t i = 0; i < train._CompartmentDoors.size(); ++i) {
        const Doors& d = train._CompartmentDoors[i];
        // Left panels go out to -X, right ones to +X; the front panel of each side forward
        // and the back one backward.
        const std::array<std::pair<const tl::Ref<tl::GameObject>*, glm::vec3>, 4> panels{{
            {&d._DoorLF, glm::vec3(-x, 0.0f, z)},
            {&d._DoorLB, glm::vec3(-x, 0.0f, -z)},
            {&d._DoorRF, glm::vec3(x, 0.0f, z)},
            {&d._DoorRB, glm::vec3(x, 0.0f, -z)},
        }};
        for (const auto& [ref, offset] : panels) {
            tl::GameObject* panel = ref->get();
            if (!panel) {
                // A template with a missing panel still lets the other panels move.
                tl::Log::Warning("Door opening " + std::to_string(i) + " of " + train.name() + " lacks a panel");
                continue;
            }
            const glm::vec3 from = panel->transform().localPosition();
            tl::Tween::MoveLocal(panel, from + offset, train.doorOpenTimer).setEase(tl::Ease::Linear);
        }
    }
}
