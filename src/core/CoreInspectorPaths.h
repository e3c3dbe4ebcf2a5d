#pragma once

// Registers every GlobalVariables field as "GlobalVariables.<field>" and the GameStates
// statics as "GameStates.<field>" with the inspector, so the automation driver and tests
// can read and set them (the preference key names are read-only). Safe to call more than
// once.
void RegisterCoreInspectorPaths();
