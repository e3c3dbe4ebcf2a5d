/*
 * Creates the selected train when the component starts and passes it on. Start makes sure there is
 * a list of template names, has the train created, and only then gives the result to the race
 * manager. RequestToInstantiateTrain picks the template, places the train, enables the camera and
 * points the progress bar at the engine body.
 */
#include "train/TrainManager.h"

#include "core/GlobalVariables.h"
#include "platform/scene/Log.h"
#include "platform/scene/Templates.h"
#include "race/TrainMultiPlayerManager.h"
#include "train/PointerHandler.h"
#include "train/TrainMovementScript.h"

std::string TrainManager::TemplateName(int index) { return "Train_" + std::to_string(index + 1); }

void TrainManager::Start() {
    // The ten templates, unless the scene listed its own.
    if (_DiffTrains.empty()) {
        for (int i = 0; i < kTrainCount; ++i) _DiffTrains.push_back(TemplateName(i));
    }
    for (const std::string& name : _DiffTrains) {
        if (!tl::Templates::Has(name)) tl::Log::Warning("TrainManager: no train template named " + name);
    }
    RequestToInstantiateTrain();
    if (TrainMultiPlayerManager* race = TrainMultiPlayerManager::Instance()) race->newPlayerObject = _CurrentTrainObject;
}

void TrainManager::RequestToInstantiateTrain() {
    int index = GlobalVariables::i_CurrentTrainSelected;
    tl::Log::Line("Train Index :", index);
    if (_DiffTrains.empty()) {
        tl::Log::Error("TrainManager: no train templates to choose from");
        return;
    }
    // This check also makes the later cast to size_t valid: -1 would otherwise become a huge
    // subscript.
    if (index < 0 || index >= static_cast<int>(_DiffTrains.size())) {
        // A damaged selection must not leave the player without a train.
        tl::Log::Warning("TrainManager: no train number " + std::to_string(index) + "; creating train 0 instead");
        index = 0;
    }
    // Without a start point the train appears at the spawner's own position and rotation.
    const tl::Transform& at = _trainPos ? _trainPos->transform() : *transform();
    tl::GameObject* train = tl::Templates::Instantiate(_DiffTrains[static_cast<std::size_t>(index)], at.position(),
                                                       at.rotation());
    // A failed creation falls back to the first template; for index 0 a retry would only repeat
    // the same request.
    if (!train && index != 0) train = tl::Templates::Instantiate(_DiffTrains.front(), at.position(), at.rotation());
    _CurrentTrainObject = tl::Ref<tl::GameObject>(train);
    if (tl::Component* camera = _smoothFollow.get()) camera->SetEnabled(true);
    PointerHandler* pointer = PointerHandler::Instance();
    if (!pointer) return;
    const TrainMovementScript* movement = TrainMovementScript::Instance();
    if (movement && movement->_EngineRigidBody) pointer->_player = tl::Ref<tl::GameObject>(movement->_EngineRigidBody->gameObject());
    // StartToProcess reads the start position from _player, so that has to be set before this
    // call. Outside single-player mode tracking is not started here, as the race must set
    // _opponent first.
    if (GlobalVariables::isSinglePlayerMode) pointer->StartToProcess();
}
