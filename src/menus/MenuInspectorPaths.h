#pragma once

// Registers the menus' readable paths: "UIHandler.currentPage", "LoadingPage.fill",
// "MenuTrainMovement.m_fTrainSpeed" and the other fields of the menu components, each under
// its class's name. A reference to an object reads as the object's name (null when unset),
// a label as its text.
void RegisterMenuInspectorPaths();
