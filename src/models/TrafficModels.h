#pragma once

namespace tl {

class GameObject;
class LevelLook;

// The looks of the road traffic and the crossings: road vehicles whose wheels turn as they
// drive, and the crossing's warning lamps.
class TrafficModels {
public:
    // Gives `object` its model when the look is one of these ("vehicle.<kind>", "gate.lamp");
    // false for any other look. `vehicles` counts the vehicles built, for their paint.
    static bool Build(GameObject* object, const LevelLook& look, int& vehicles);
};

}  // namespace tl
