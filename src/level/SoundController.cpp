#include "level/SoundController.h"

void SoundController::StartHorn() {}

void SoundController::StopHorn() {}
