#pragma once

namespace tl {

// The scenes of the run outside the levels: the first scene "StartScene" (which makes the
// objects that live for the whole run), "BaseScene", the title "TitlePage", the menu "GameUI"
// with its pages and showcase train, and "LoadingPage". The order of a run: StartScene,
// BaseScene, TitlePage, GameUI; from there the menus load their scenes by name.
void RegisterMenuScenes();

// The objects that live for the whole run: the services object "PluginManager" with the save
// record's handler, and the progress store (GameManager, which seeds the first-run values).
// Made once; a later call finds them. Whatever scene a run starts in, this runs first, so the
// progress is seeded once and saved in every run.
void CreateRunObjects();

// The scene a run opens with when no other is asked for.
inline constexpr const char* kFirstSceneName = "StartScene";
inline constexpr const char* kTitleSceneName = "TitlePage";

}  // namespace tl
