#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

// The level's train spawner: at its first tick it creates the train the player chose, at
// the start point, and hands it to the camera, the progress bar and the race.
class TrainManager : public tl::Component {
public:
    static constexpr int kTrainCount = 10;

    // The created train.
    tl::Ref<tl::GameObject> _CurrentTrainObject;
    // The follow camera, switched on once the train exists. Any component will do: the
    // spawner only switches it on, and the camera sits above the train in the game's layers.
    tl::Ref<tl::Component> _smoothFollow;
    // The ten stored train templates: train n is the template "Train_" followed by n + 1.
    std::vector<std::string> _DiffTrains;
    // Where the train is created (its transform).
    tl::Ref<tl::GameObject> _trainPos;

    // The template name of train number `index` (0-based).
    static std::string TemplateName(int index);

    void Start() override;
    void RequestToInstantiateTrain();
};
