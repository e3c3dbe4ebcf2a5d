#include "app/Registration.h"

#include "app/App.h"
#include "app/AutomationBridge.h"
#include "app/AutomationDriver.h"
#include "app/AutomationRender.h"
#include "app/AutomationUi.h"
#include "menus/MenuInspectorPaths.h"
#include "menus/StoreInspectorPaths.h"
#include "scenes/endless/EndlessSceneBuilder.h"
#include "scenes/race/RaceSceneBuilder.h"
#include "scenes/levels/LevelScenes.h"
#include "scenes/menus/LevelSelectionScene.h"
#include "scenes/menus/MenuScenes.h"
#include "scenes/menus/TrainSelectionScene.h"
#include "scenes/trains/TrainTemplates.h"
#include "core/CoreInspectorPaths.h"
#include "data/themes/ThemeCatalog.h"
#include "level/LevelControllerInspectorPaths.h"
#include "localization/LocalizationInspectorPaths.h"
#include "level/LevelInspectorPaths.h"
#include "level/SoundInspectorPaths.h"
#include "level/StationInspectorPaths.h"
#include "platform/audio/AudioClips.h"
#include "progress/ProgressInspectorPaths.h"
#include "train/TrainInspectorPaths.h"
#include "world/TrafficInspectorPaths.h"

namespace tl {

void RegisterEverything(const std::filesystem::path& assets, const std::vector<std::filesystem::path>& levelDirs,
                        const std::vector<std::filesystem::path>& themeDirs) {
    RegisterCoreInspectorPaths();
    RegisterProgressInspectorPaths();
    RegisterLocalizationInspectorPaths();
    RegisterSoundInspectorPaths();
    RegisterTrainInspectorPaths();
    RegisterTrainTemplates(assets / "trains");
    RegisterLevelInspectorPaths();
    RegisterStationInspectorPaths();
    RegisterLevelControllerInspectorPaths();
    RegisterTrafficInspectorPaths();
    // The themes first: a level may use any theme that was loaded.
    std::vector<std::filesystem::path> themeFolders{assets / "themes"};
    themeFolders.insert(themeFolders.end(), themeDirs.begin(), themeDirs.end());
    ThemeCatalog::Load(themeFolders);
    // The menu scenes first: the first scene takes build index 0 and "BaseScene" 1, the two
    // the ad networks know by their index.
    RegisterMenuScenes();
    RegisterLevelScenes(assets / "levels", levelDirs);
    RegisterEndlessScene(assets / "endless");
    RegisterRaceScene(assets / "race");
    RegisterTrainSelectionScene();
    RegisterLevelSelectionScene();
    RegisterMenuInspectorPaths();
    RegisterStoreInspectorPaths();
    AudioClips::SetFolder(assets / "sounds");
}

void RegisterAutomationCommands(AutomationDriver& driver) {
    RegisterUiAutomation(driver);
    // Headless runs answer screenshot with a clear "needs a renderer" error.
    RegisterRenderAutomation(driver);
    RegisterBridgeAutomation(driver);
    // The save record is written wherever this names, at the next pause or quit.
    driver.GuardFilePath("GameDataHandler.localGameDataPath");
}

const char* App::FirstSceneName() { return kFirstSceneName; }

}  // namespace tl
