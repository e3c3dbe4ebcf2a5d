#include <cmath>
#include <cstdlib>
#include <string>

#include "FuzzTargets.h"
#include "data/trains/TrainDescription.h"

namespace tl::fuzz {

namespace {

bool Within(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

}  // namespace

// A train template file: whatever it holds, the description that comes out is one a train can
// be built from, every value inside the range the reader promises.
int TrainTemplate(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const TrainDescription d = TrainDescription::Parse(text, "Train_1", "fuzz.json");
    const bool sound = d.templateName == "Train_1" && Within(d._fMaxSpeedOfTrain, 10.0f, 500.0f) &&
                       d._iConstantForMoveVelocity >= 0 && d._iConstantForMoveVelocity <= 1000000 &&
                       Within(d.maxAngularVelocity, 1.0f, 1000.0f) && Within(d.engineLength, 6.0f, 40.0f) &&
                       Within(d.engineMass, 100.0f, 500000.0f) && Within(d.engineDrag, 0.0f, 100.0f) &&
                       d.drivenWheels >= 1 && d.drivenWheels <= 16 && Within(d.wheelMass, 10.0f, 50000.0f) &&
                       Within(d.wheelRadius, 0.2f, 1.5f) && d.compartments >= TrainDescription::kMinCompartments &&
                       d.compartments <= TrainDescription::kMaxCompartments &&
                       Within(d.compartmentLength, 6.0f, 40.0f) && Within(d.compartmentMass, 100.0f, 500000.0f);
    if (!sound) std::abort();
    for (const auto& c : {d.bodyColour, d.bandColour, d.roofColour, d.noseColour}) {
        for (int i = 0; i < 3; ++i) {
            if (!Within(c[i], 0.0f, 1.0f)) std::abort();
        }
    }
    return 0;
}

}  // namespace tl::fuzz
