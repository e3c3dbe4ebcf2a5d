#pragma once

// Registers the race controller's fields ("TrainMultiPlayerManager.inteligenceLevel") and the
// opponent's driver and handler ("RaceOpponentDriver.throttle") with the inspector, for the
// automation driver and the tests.
void RegisterRaceInspectorPaths();
