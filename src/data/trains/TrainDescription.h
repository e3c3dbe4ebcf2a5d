#pragma once

#include <filesystem>
#include <string>

#include <glm/vec3.hpp>

// What a train template is built from: the scene values of its motion model and the make-up
// of the train (engine, driven wheels, carriages). Read from assets/trains/<template>.json;
// every value has a sound default, so a damaged or missing file still gives a train that
// drives.
struct TrainDescription {
    std::string templateName = "Train_1";
    std::string title = "Standard";
    bool offered = false;

    // TrainMovementScript's scene values.
    float _fMaxSpeedOfTrain = 120.0f;        // displayed-speed units
    int _iConstantForMoveVelocity = 2000;    // torque target at full throttle, per wheel
    float maxAngularVelocity = 80.0f;        // wheel spin cap, radians per second

    // The engine.
    float engineLength = 16.0f;
    float engineMass = 9000.0f;
    float engineDrag = 0.0f;
    int drivenWheels = 8;
    float wheelMass = 600.0f;
    float wheelRadius = 0.46f;

    // The carriages ("Compartment1" ... "Compartment4").
    int compartments = 2;
    float compartmentLength = 18.0f;
    float compartmentMass = 7000.0f;

    // Colours of the paintwork.
    glm::vec3 bodyColour{0.75f, 0.1f, 0.1f};
    glm::vec3 bandColour{0.95f, 0.95f, 0.9f};
    glm::vec3 roofColour{0.3f, 0.3f, 0.32f};
    glm::vec3 noseColour{0.95f, 0.8f, 0.2f};  // the engine's front panel
    // The model's look: the shape of the nose, the roof, the ends (models/TrainModel names them).
    std::string look = "regional";

    static constexpr int kMinCompartments = 1;
    static constexpr int kMaxCompartments = 4;
    static constexpr float kGap = 0.8f;  // between vehicles

    // Reads a description. Every missing or unusable value is logged (with the file and the
    // field) and takes its default; an unreadable file gives the defaults throughout.
    static TrainDescription Read(const std::filesystem::path& file, const std::string& templateName);
    // Parses the text of a description; `source` names it in log lines.
    static TrainDescription Parse(const std::string& text, const std::string& templateName, const std::string& source);

    float totalMass() const;
    // Speed along the rail at top speed, m/s (the displayed speed is v * v / 5).
    float topSpeedMetresPerSecond() const;
};
