#pragma once

namespace tl {

// Registers "TrainSelectionPage": the showroom with every offered train built from its
// template, its camera and its page of buttons.
void RegisterTrainSelectionScene();

}  // namespace tl
