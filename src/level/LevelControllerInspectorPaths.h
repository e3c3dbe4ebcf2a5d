#pragma once

// Registers the readable paths of the level controller and its companions: every field and
// static of GamePlayManager ("GamePlayManager.mi_XPPoint", "GamePlayManager.goingSlow"), of
// the brake button ("TrainBreakScript.isReverse", "TrainBreakScript.waitForbreak") and of the
// engine's collision handler with the handlers' statics ("TrainCollisionHandler.IsEngine",
// "TrainCollisionHandler.disabledCollider"). Plain values are writable; references read as
// {"name", "active"} (canvases add "visible", components "enabled", labels "text"), or null.
// LevelEnabler's paths come with the level records' paths.
void RegisterLevelControllerInspectorPaths();
