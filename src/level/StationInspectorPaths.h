#pragma once

// Registers the readable paths of the level timer and the signals, for the automation
// driver:
//   GameTimerHandler.<field>        every field of the level's timer (mf_LevelCompleteTimer,
//                                   isTimmerUpdate, isColorChange, colorVal, _fColorChnageTime,
//                                   _fColorChnageTimeCu, BaseColor, AlertColor, min, sec) and
//                                   "GameTimerHandler.text", what it shows; colours read as
//                                   [r, g, b, a], the other values are writable
//   TrainSignalHandler.signals      every light signal of the loaded scenes by its object's name,
//   TrainSignalController.signals   every semaphore,
//   AITrainSignalHandler.zones      every release zone, each with all its fields; scene
//                                   references read as {"name", "active"} (colliders "enabled"),
//                                   or null
void RegisterStationInspectorPaths();
