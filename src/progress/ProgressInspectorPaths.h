#pragma once

// Registers the progress store's fields as "GameManager.<field>" and the save data as
// "GameDataHandler.<field>" and "GameData.<field>" with the inspector, so the automation
// driver and tests can read them (and set the plain values). Safe to call more than once.
void RegisterProgressInspectorPaths();
