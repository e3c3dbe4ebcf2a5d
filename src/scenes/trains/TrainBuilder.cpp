#include "scenes/trains/TrainBuilder.h"

#include <string>

#include "camera/CabView.h"
#include "models/CabModel.h"
#include "models/SceneryMaterials.h"
#include "models/TrainModel.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RailVehicle.h"
#include "platform/physics/RailWheel.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Transform.h"
#include "train/TrainLamps.h"
#include "train/TrainMovementScript.h"
#include "train/TrainWheels.h"
#include "train/TrainWheelsScript.h"
#include "world/TrainCollisionHandler.h"

namespace {

constexpr const char* kTrainTag = "TrainDriver";
constexpr float kBodyWidth = 3.0f;
constexpr float kBodyHeight = 3.9f;
constexpr float kBodyClearance = 0.35f;  // from rail top to the underside of the bodies
constexpr float kFloor = 1.3f;           // door sills above the rail (the model's floor)
constexpr float kLeafWidth = 0.6f;       // one door leaf; an opening is two
constexpr float kLeafHeight = 2.0f;
// Openings sit this share of the carriage length from its middle, where the model has them.
constexpr float kDoorPosition = 6.6f / tl::TrainModel::kCarriageLength;
// The chase view's point: this far ahead of the engine's back and this high. The camera keeps
// 10 m behind it and 3.5 m (or what the player raises it to) above it, so it looks down on the
// whole engine from a little behind its back, with the line ahead over the engine's roof.
constexpr float kChaseAhead = 4.0f;
constexpr float kChaseHeight = 6.0f;
// The whole-train view: ahead of the engine and to its left, looking back along the train;
// this close to the line it stands in the strip kept clear of trees and buildings, and this
// high it looks over platform canopies and street lamps.
constexpr float kSideViewLateral = 6.0f;
constexpr float kSideViewHeight = 8.0f;
constexpr float kSideViewAhead = 12.0f;
// The door view's point, under the rails: the camera keeps 3.5 m above it, so it looks from a
// little over the platform's deck, under its canopy's edge, at the doors and the people boarding.
constexpr float kDoorViewHeight = -1.0f;

tl::GameObject* Child(const std::string& name, tl::GameObject* parent, const glm::vec3& local) {
    tl::GameObject* g = tl::GameObject::Create(name, parent);
    g->transform().SetLocalPosition(local);
    return g;
}

tl::BoxCollider* Solid(tl::GameObject* g, const glm::vec3& size, const glm::vec3& center, bool trigger = false) {
    auto* box = g->AddComponent<tl::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
    box->SetIsTrigger(trigger);
    g->tag = kTrainTag;
    return box;
}

tl::Light* Lamp(const std::string& name, tl::GameObject* parent, const glm::vec3& local, tl::Light::Type type) {
    tl::GameObject* g = Child(name, parent, local);
    auto* light = g->AddComponent<tl::Light>(type);
    if (type == tl::Light::Type::Spot) {
        light->range = 60.0f;
        light->spotAngle = 50.0f;
        light->intensity = 2.0f;
    } else {
        light->range = 8.0f;
        light->intensity = 0.8f;
        light->color = glm::vec3(1.0f, 0.9f, 0.7f);
    }
    return light;
}

// An anchor that looks from where it stands towards a point of the train.
tl::GameObject* Anchor(const std::string& name, tl::GameObject* parent, const glm::vec3& local,
                       const glm::vec3& lookAtLocal) {
    tl::GameObject* g = Child(name, parent, local);
    const glm::vec3 dir = lookAtLocal - local;
    if (glm::length(dir) > 1e-4f) {
        const glm::vec3 target = parent->transform().TransformPoint(lookAtLocal);
        g->transform().LookAt(target);
    }
    return g;
}

tl::TrainModel::Livery LiveryOf(const TrainDescription& d) { return {d.bodyColour, d.bandColour, d.roofColour, d.noseColour}; }

tl::TrainModel::Look LookOf(const TrainDescription& d) {
    if (auto look = tl::TrainModel::LookNamed(d.look)) return *look;
    tl::Log::Warning(d.templateName + ": no train looks \"" + d.look + "\"; it is built as a regional train");
    return tl::TrainModel::Look::Regional;
}

// The model is drawn at its own standard length; stretched to the vehicle's. The wheelsets move
// to the vehicle itself, where they keep their round shape whatever the stretch.
tl::GameObject* Model(tl::GameObject* model, float standardLength, float length) {
    const float stretch = length / standardLength;
    model->transform().SetLocalScale(glm::vec3(1.0f, 1.0f, stretch));
    tl::GameObject* vehicle = model->transform().parent() ? model->transform().parent()->gameObject() : nullptr;
    if (!vehicle) return model;
    std::vector<tl::Transform*> wheelsets;
    for (tl::Transform* t : model->transform().children())
        if (t->gameObject()->name.rfind("Wheelset ", 0) == 0) wheelsets.push_back(t);
    for (tl::Transform* t : wheelsets) {
        const glm::vec3 at = model->transform().localPosition() + t->localPosition() * glm::vec3(1.0f, 1.0f, stretch);
        t->SetParent(&vehicle->transform(), false);
        t->SetLocalPosition(at);
        t->SetLocalScale(glm::vec3(1.0f));
    }
    return model;
}

// The visible wheelsets of a vehicle, found where Model() put them.
std::vector<tl::GameObject*> WheelsetsOf(tl::GameObject* vehicle) {
    std::vector<tl::GameObject*> out;
    for (int i = 0;; ++i) {
        tl::Transform* t = vehicle->transform().Find("Wheelset " + std::to_string(i));
        if (!t) return out;
        out.push_back(t->gameObject());
    }
}

// The model's own doors are single panels; the train's doors are pairs of sliding leaves.
void HideModelDoors(tl::GameObject* model) {
    for (tl::Transform* t : model->transform().children()) {
        if (t->gameObject()->name.rfind("Door ", 0) == 0) t->gameObject()->SetActive(false);
    }
}

void LeafMesh(tl::GameObject* leaf, const TrainDescription& d) {
    tl::MeshBuilder b;
    b.SetColor(d.bodyColour * 0.85f);
    b.AddBox(glm::vec3(0.0f, kLeafHeight * 0.5f, 0.0f), glm::vec3(0.05f, kLeafHeight, kLeafWidth - 0.02f));
    b.SetColor(glm::vec3(0.35f, 0.45f, 0.5f));
    b.AddBox(glm::vec3(0.0f, kLeafHeight * 0.72f, 0.0f), glm::vec3(0.07f, kLeafHeight * 0.35f, kLeafWidth * 0.6f));
    leaf->AddComponent<tl::MeshRenderer>(b.Build("Door leaf"), tl::SceneryMaterials::Painted());
}

}  // namespace

tl::GameObject* BuildTrain(const TrainDescription& d, tl::GameObject* parent) {
    tl::GameObject* root = tl::GameObject::Create(d.templateName, parent);
    root->tag = kTrainTag;
    root->AddComponent<tl::RailVehicle>();
    auto* movement = root->AddComponent<TrainMovementScript>();
    auto* wheels = root->AddComponent<TrainWheels>();
    movement->_iConstantForMoveVelocity = d._iConstantForMoveVelocity;
    movement->_fMaxSpeedOfTrain = d._fMaxSpeedOfTrain;
    movement->maxAngularVelocity = d.maxAngularVelocity;
    // Each leaf slides a little out and then along the body by its own width.
    movement->_fDoorOpenXVal = 0.08f;
    movement->_fDoorOpenZVal = kLeafWidth;

    // The engine.
    const float le = d.engineLength;
    const float bodyY = kBodyClearance + kBodyHeight * 0.5f;
    tl::GameObject* engine = Child("Engine", root, glm::vec3(0.0f));
    Solid(engine, glm::vec3(kBodyWidth, kBodyHeight, le), glm::vec3(0.0f, bodyY, 0.0f));
    auto* engineBody = engine->AddComponent<tl::Rigidbody>();
    engineBody->mass = d.engineMass;
    engineBody->drag = d.engineDrag;
    engine->AddComponent<TrainCollisionHandler>();
    movement->_EngineRigidBody = tl::Ref<tl::Rigidbody>(engineBody);
    movement->_rigidBodiesToRemoveConsrtrain.push_back(tl::Ref<tl::Rigidbody>(engineBody));

    tl::GameObject* probe = Child("EngineTrigger", engine, glm::vec3(0.0f, 0.0f, le * 0.5f - 1.0f));
    Solid(probe, glm::vec3(kBodyWidth - 0.6f, 3.0f, 2.0f), glm::vec3(0.0f, 1.6f, 0.0f), true);
    auto* engineHandler = probe->AddComponent<TrainCollisionHandler>();
    engineHandler->IsEngine = true;
    movement->_scrEngineColliderScript = tl::Ref<TrainCollisionHandler>(engineHandler);

    // What the engine looks like, with its head lamps.
    const tl::TrainModel::Look look = LookOf(d);
    tl::GameObject* engineModel =
        Model(tl::TrainModel::BuildEngine(LiveryOf(d), look, "EngineModel", engine, false), tl::TrainModel::kEngineLength, le);
    auto* lamps = engineModel->AddComponent<TrainLamps>();
    for (const char* lamp : {"HeadLight L", "HeadLight R"}) {
        if (tl::Transform* t = engineModel->transform().Find(lamp)) {
            if (auto* light = t->gameObject()->GetComponent<tl::Light>()) {
                movement->_TrainLights.push_back(tl::Ref<tl::Light>(light));
                lamps->beams.push_back(tl::Ref<tl::Light>(light));
            }
        }
    }
    if (tl::Transform* t = engineModel->transform().Find("HeadLampsLit")) lamps->lit = tl::Ref<tl::GameObject>(t->gameObject());
    const std::vector<tl::GameObject*> engineWheelsets = WheelsetsOf(engine);

    // Driven wheels, evenly spread under the engine from front to back.
    const int n = d.drivenWheels;
    const float span = le - 4.0f;
    for (int i = 0; i < n; ++i) {
        const float z = n == 1 ? 0.0f : span * 0.5f - span * static_cast<float>(i) / static_cast<float>(n - 1);
        const glm::vec3 at(0.0f, d.wheelRadius, z);
        tl::GameObject* wheel = Child("Wheel" + std::to_string(i + 1), engine, at);
        auto* body = wheel->AddComponent<tl::Rigidbody>();
        body->mass = d.wheelMass;
        body->maxAngularVelocity = d.maxAngularVelocity;
        wheel->AddComponent<tl::RailWheel>()->radius = d.wheelRadius;
        wheel->AddComponent<TrainWheelsScript>();
        movement->_WheelRigidBodys.push_back(tl::Ref<tl::Rigidbody>(body));
        movement->_rigidBodiesToRemoveConsrtrain.push_back(tl::Ref<tl::Rigidbody>(body));
        wheels->_WheelColliders.push_back(tl::Ref<tl::GameObject>(wheel));
        // The model's wheelsets turn with the first wheel bodies; the others get a plain pivot.
        tl::GameObject* visible = static_cast<std::size_t>(i) < engineWheelsets.size() ? engineWheelsets[static_cast<std::size_t>(i)]
                                                                                       : Child("WheelModel" + std::to_string(i + 1), engine, at);
        wheels->_Wheels.push_back(tl::Ref<tl::GameObject>(visible));
    }

    // Camera anchors.
    const float trainLength = le + static_cast<float>(d.compartments) * (d.compartmentLength + TrainDescription::kGap);
    const float middle = le * 0.5f - trainLength * 0.5f;
    const float stretch = le / tl::TrainModel::kEngineLength;
    const glm::vec3 eye = tl::TrainModel::CabEye(look) * glm::vec3(1.0f, 1.0f, stretch);
    // The cab view: the driver's eyes in the drawn cab, looking down the line. The cab zones'
    // view follows a point a metre ahead of the eyes from a metre behind it, so from the eyes too.
    Anchor("TrainFrontView", engine, eye, eye + glm::vec3(0.0f, -1.2f, 30.0f));
    Anchor("DriverView", engine, eye + glm::vec3(0.0f, 0.0f, 1.0f), eye + glm::vec3(0.0f, 0.0f, 31.0f));
    tl::GameObject* cab = tl::CabModel::Build(d.bodyColour, engine);
    cab->transform().SetLocalPosition(eye);
    auto* cabView = cab->AddComponent<CabView>();
    cabView->inside = tl::Ref<tl::GameObject>(cab->transform().Find("Inside")->gameObject());
    cabView->needle = tl::Ref<tl::GameObject>(cab->transform().FindDeep("SpeedNeedle")->gameObject());
    cabView->handle = tl::Ref<tl::GameObject>(cab->transform().FindDeep("ThrottleHandle")->gameObject());
    cabView->needleZero = tl::CabModel::kNeedleZero;
    cabView->needleFull = tl::CabModel::kNeedleFull;
    cabView->handleIdle = tl::CabModel::kHandleIdle;
    cabView->handleFull = tl::CabModel::kHandleFull;
    Anchor("FreeHandDriverView", engine, glm::vec3(0.0f, kChaseHeight, -le * 0.5f + kChaseAhead),
           glm::vec3(0.0f, kChaseHeight, le * 0.5f + 10.0f));
    Anchor("FreeDoorView", engine, glm::vec3(0.0f, kDoorViewHeight, -le * 0.5f - d.compartmentLength * 0.5f),
           glm::vec3(0.0f, kDoorViewHeight, 10.0f));
    Anchor("BridgeView_1", engine, glm::vec3(0.0f, 14.0f, le * 0.5f + 25.0f), glm::vec3(0.0f, 2.0f, middle));
    Anchor("TrainFullView", engine, glm::vec3(-kSideViewLateral, kSideViewHeight, le * 0.5f + kSideViewAhead),
           glm::vec3(0.0f, 1.0f, middle));

    // The carriages, one behind the other.
    const float lc = d.compartmentLength;
    int doorPoint = 0;
    for (int c = 0; c < d.compartments; ++c) {
        const float z = -le * 0.5f - TrainDescription::kGap - lc * 0.5f - static_cast<float>(c) * (lc + TrainDescription::kGap);
        tl::GameObject* car = Child("Compartment" + std::to_string(c + 1), root, glm::vec3(0.0f, 0.0f, z));
        tl::GameObject* carModel =
            Model(tl::TrainModel::BuildCarriage(LiveryOf(d), look, "CarriageModel", car), tl::TrainModel::kCarriageLength, lc);
        HideModelDoors(carModel);
        if (c + 1 == d.compartments) tl::TrainModel::AddTailLamps(carModel, -tl::TrainModel::kCarriageLength * 0.5f);
        // The carriage's wheelsets turn with the engine's first wheel: they roll on the same rails.
        if (!movement->_WheelRigidBodys.empty()) {
            auto* turning = car->AddComponent<TrainWheels>();
            for (tl::GameObject* w : WheelsetsOf(car)) {
                turning->_WheelColliders.push_back(tl::Ref<tl::GameObject>(movement->_WheelRigidBodys.front()->gameObject()));
                turning->_Wheels.push_back(tl::Ref<tl::GameObject>(w));
            }
        }
        Solid(car, glm::vec3(kBodyWidth, kBodyHeight, lc), glm::vec3(0.0f, bodyY, 0.0f));
        auto* body = car->AddComponent<tl::Rigidbody>();
        body->mass = d.compartmentMass;
        car->AddComponent<TrainCollisionHandler>();
        movement->_rigidBodiesToRemoveConsrtrain.push_back(tl::Ref<tl::Rigidbody>(body));

        // Two door openings a side, each closed by a pair of leaves that slide apart.
        const float doorX = kBodyWidth * 0.5f + 0.02f;
        for (float opening : {lc * kDoorPosition, -lc * kDoorPosition}) {
            ++doorPoint;
            const std::string n = std::to_string(doorPoint);
            Doors doors;
            doors._DoorLF = tl::Ref<tl::GameObject>(Child("DoorLF" + n, car, glm::vec3(-doorX, kFloor, opening + kLeafWidth * 0.5f)));
            doors._DoorLB = tl::Ref<tl::GameObject>(Child("DoorLB" + n, car, glm::vec3(-doorX, kFloor, opening - kLeafWidth * 0.5f)));
            doors._DoorRF = tl::Ref<tl::GameObject>(Child("DoorRF" + n, car, glm::vec3(doorX, kFloor, opening + kLeafWidth * 0.5f)));
            doors._DoorRB = tl::Ref<tl::GameObject>(Child("DoorRB" + n, car, glm::vec3(doorX, kFloor, opening - kLeafWidth * 0.5f)));
            for (tl::GameObject* leaf : {doors._DoorLF.get(), doors._DoorLB.get(), doors._DoorRF.get(), doors._DoorRB.get()}) {
                LeafMesh(leaf, d);
            }
            movement->_CompartmentDoors.push_back(doors);
            movement->_LeftSideDoorPoints.push_back(
                tl::Ref<tl::GameObject>(Child("LeftDoorPoint" + n, car, glm::vec3(-doorX - 1.0f, 0.0f, opening))));
            movement->_RightSideDoorPoints.push_back(
                tl::Ref<tl::GameObject>(Child("RightDoorPoint" + n, car, glm::vec3(doorX + 1.0f, 0.0f, opening))));
        }
        movement->_TrainLights.push_back(tl::Ref<tl::Light>(
            Lamp("SaloonLight", car, glm::vec3(0.0f, kBodyClearance + kBodyHeight - 0.6f, 0.0f), tl::Light::Type::Point)));
    }
    return root;
}
