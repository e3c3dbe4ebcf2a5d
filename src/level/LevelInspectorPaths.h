#pragma once

// Registers the readable paths of the level records: every field of LevelData
// ("LevelData.mi_CoinReward1", "LevelData._levelInfo", "LevelData._levelInfo[0]._LevelStop"),
// LevelManager ("LevelManager._stationCharacterInfo", ...) and LevelEnabler (its statics and
// the fields of its instance, "LevelEnabler.TrainDirection", "LevelEnabler._LevelComplete").
// Scene references read as {"name": ..., "active": ...} (colliders: "enabled"), or null.
void RegisterLevelInspectorPaths();
