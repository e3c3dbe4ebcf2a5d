#include "train/TrainDoors.h"

#include <array>
#include <string>

#include <glm/vec3.hpp>

#include "platform/scene/Log.h"
#include "platform/tween/Tween.h"

void TrainDoors::Open(const TrainDoorSet& set) { Slide(set, 1.0f); }

void TrainDoors::Close(const TrainDoorSet& set) { Slide(set, -1.0f); }

void TrainDoors::Slide(const TrainDoorSet& set, float way) {
    const float x = set.sideways * way;
    const float z = set.lengthwise * way;
    for (std::size_t i = 0; i < set.doors.size(); ++i) {
        const Doors& d = set.doors[i];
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
                tl::Log::Warning("Door opening " + std::to_string(i) + " of " + set.train + " lacks a panel");
                continue;
            }
            const glm::vec3 from = panel->transform().localPosition();
            tl::Tween::MoveLocal(panel, from + offset, set.seconds).setEase(tl::Ease::Linear);
        }
    }
}
