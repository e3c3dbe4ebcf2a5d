#include "level/CatchTrainHandler.h"

#include "train/TrainMovementScript.h"

void CatchTrainHandler::Start() {
    // The automatic start: the doors open, the first station's passengers walk in, and the
    // doors close again with the driver taking over a second later.
    if (TrainMovementScript* train = TrainMovementScript::Instance()) train->OpenDoor();
    AutomaticStart.Raise();
}
