#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace tl {

class Mesh;

// The shared meshes of a level's furniture, each built once and drawn wherever it stands.
// Every shape stands on its origin (y = 0 at its foot), faces +Z and is in metres; things seen
// by the driver face -Z, towards the train that comes up the line.
class SceneryShapes {
public:
    // Buildings and landmarks by scenery kind ("house", "church", "windmill", ...); nullptr
    // for kinds that are not buildings.
    static std::shared_ptr<Mesh> Building(const std::string& kind, int variant);
    // The same building by night: its body with the dark windows, and the lit ones apart
    // (drawn unlit, so they glow); windows may be null for a building without any.
    struct LitBuilding {
        std::shared_ptr<Mesh> body, windows;
    };
    static LitBuilding NightBuilding(const std::string& kind, int variant);
    static std::shared_ptr<Mesh> Rock();
    static std::shared_ptr<Mesh> Hill();
    static std::shared_ptr<Mesh> Lake();
    static std::shared_ptr<Mesh> Field(int variant);
    static std::shared_ptr<Mesh> Pole();
    static std::shared_ptr<Mesh> Fence();
    static std::shared_ptr<Mesh> Bush();
    // Themed land: boulders (0 grey, 1 sandstone, 2 snow-covered), a dry desert bush, a
    // sandstone butte for the far desert (about 30 m across).
    static std::shared_ptr<Mesh> Boulder(int style);
    static std::shared_ptr<Mesh> DryBush();
    static std::shared_ptr<Mesh> Mesa(int variant);
    // A stone road bridge over a stream (road along X, stream along Z), 17 m long.
    static std::shared_ptr<Mesh> Bridge();
    // The railway's own bridge under the track, `length` metres along +Z from 0, its deck
    // under the ballast and its girders clear of the train.
    static std::shared_ptr<Mesh> RailBridge(float length);
    // A street lamp (its arm reaching -Z) and its glowing head.
    static std::shared_ptr<Mesh> StreetLamp();
    static std::shared_ptr<Mesh> StreetLampHead();

    // A light signal's mast and head (lenses at 4.4 and 3.8 m); a semaphore's mast.
    static std::shared_ptr<Mesh> LightSignalMast();
    static std::shared_ptr<Mesh> SemaphoreMast();
    static std::shared_ptr<Mesh> SemaphoreArm();
    // A lit lens (0 red, 1 green) and its halo.
    static std::shared_ptr<Mesh> Lens(int aspect);
    static std::shared_ptr<Mesh> Halo(int aspect);
    // Line-side signs: the speed limit with its number, the horn board, the junction arrows
    // (0 straight on, 1 left, 2 right) and the post they stand on.
    static std::shared_ptr<Mesh> SpeedSign(int limit);
    static std::shared_ptr<Mesh> HornSign();
    static std::shared_ptr<Mesh> Arrow(int direction);
    static std::shared_ptr<Mesh> SignPost(float height);

    static std::shared_ptr<Mesh> StopMarker();
    static std::shared_ptr<Mesh> BufferStop();
    // A crossing's road (`length` metres along +Z, 7 m wide) with a gap left for the track at
    // `trackAt`, and the boards between the rails there.
    static std::shared_ptr<Mesh> Road(float length, float trackAt);
    static std::shared_ptr<Mesh> GateArm();
    static std::shared_ptr<Mesh> GatePost();

    // Road vehicles by kind ("car", "van", "bus", "truck", "tractor"), in the given size,
    // without their wheels: those turn, so each is an object of its own (VehicleWheels says
    // where, RoadWheel gives the look).
    static std::shared_ptr<Mesh> Vehicle(const std::string& kind, glm::vec3 size, int variant);
    struct VehicleWheel {
        glm::vec3 centre;
        float radius = 0.34f;
        float width = 0.28f;
    };
    static std::vector<VehicleWheel> VehicleWheels(const std::string& kind, glm::vec3 size);
    static std::shared_ptr<Mesh> RoadWheel(float radius, float width);
};

}  // namespace tl
