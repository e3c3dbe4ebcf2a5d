#pragma once

// Registers the fields of the train- and level-selection components for the automation
// driver ("TrainSelectionHandler.isPlayBtnEnable", "LevelSelectionHandler.mPopUpState", ...).
void RegisterSelectionInspectorPaths();
