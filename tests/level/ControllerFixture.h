/*
 * Gives each driving-control test a small level scene and cleans up the static state that such a
 * scene leaves behind. SetUp starts the engine, saves the global game state, sets known values and
 * then builds the objects and registers them as the current instances. Tests act through the
 * member pointers and advance time by frames or seconds. TearDown runs roughly the other way
 * round: it unregisters the instances, lets the engine go, and only then restores the globals and
 * removes the preference store.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "camera/CameraSmoothFollowWithRotation.h"
#include "core/GlobalVariables.h"
#include "level/GamePlayManager.h"
#include "level/GameTimerHandler.h"
#include "level/LevelEnabler.h"
#include "level/LevelManager.h"
#include "widgets/ButtonAnims.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClips.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "level/SoundController.h"
#include "support/EngineFixture.h"
#include "level/TrainBreakScript.h"
#include "world/TrainCollisionHandler.h"
#include "support/TempFolder.h"

// A level controller in GamePlay with the parts the driving controls touch, wired by hand:
// the two sliders, the floating-message label, the driving canvas and the pause and crash
// pop-ups, the level manager, a follow camera, the timer (stopped), a sound controller on the
// silent device and a preference store of the test's own. The controller's own tick is off,
// so each test calls exactly what it means to. Everything that crosses levels is put back.
class ControllerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tl::Tween::Reset();
        tl::Audio::Init(true);
        tl::AudioClips::SetFolder(TRACKLINE_SOURCE_DIR "/assets/sounds");
        folder = test_support::NewTempFolder("trackline-controls");
        tl::PlayerPrefs::Open(folder / "prefs.sqlite3");
        // Must come before the assignments below, or the test's own values would be saved as the
        // originals. The values are matched to the fields of Saved by position, so the two lists
        // have to stay in the same order.
        saved = Saved{GlobalVariables::mGameState, GlobalVariables::mCameraMode, GlobalVariables::mInsState,
                      GlobalVariables::mInsSubState, GlobalVariables::mInsTrigger, GlobalVariables::isEndlessMode,
                      GlobalVariables::iCurrentLevel, GlobalVariables::sSceneToBeLoaded};
        GlobalVariables::mGameState = eGAME_STATE::GamePlay;
        GlobalVariables::mCameraMode = e_CAMERA_MODE::FreeHandView;
        GlobalVariables::mInsState = e_INSTRUCTION_STATE::NoInstruction;
        GlobalVariables::mInsSubState = e_INSTRUCTION_STATE::CameraFreeHandMode;
        GlobalVariables::isEndlessMode = false;
        // These three flags are not saved. SetUp and TearDown both write the same fixed values, so
        // a change to one needs the same change in the other.
        LevelEnabler::TrainDirection = 1;
        LevelEnabler::ReverseDone = false;
        TrainBreakScript::waitForbreak = false;

        // The batch stays open until SetUp returns, so it covers all the objects created below.
        tl::Engine::Batch batch;
        gpm = tl::GameObject::Create("GamePlayManager")->AddComponent<GamePlayManager>();
        gpm->SetEnabled(false);
        GamePlayManager::SetInstance(gpm);
        manager = tl::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        LevelManager::SetInstance(manager);
        sound = SoundController::CreateDefault();
        SoundController::SetInstance(sound);
        camera = tl::GameObject::Create("Main Camera")->AddComponent<CameraSmoothFollowWithRotation>();
        camera->SetEnabled(false);
        CameraSmoothFollowWithRotation::SetInstance(camera);

        controls = tl::UiFactory::CreateCanvas("GamePlayUICanvas");
        gpm->screen._GamePlayUI = controls;
        throttle = tl::UiFactory::CreateSlider("Accelerometer", controls, {0, -200})->GetComponent<tl::Slider>();
        switcher = tl::UiFactory::CreateSlider("DirectionChangeSlider", controls, {0, 200})->GetComponent<tl::Slider>();
        // The switch runs from -1 to 1 and rests at 0 in the middle. The value is set without
        // notifying, so preparing the slider does not count as the player moving it.
        switcher->SetMinValue(-1.0f);
        switcher->SetMaxValue(1.0f);
        switcher->SetValueWithoutNotify(0.0f);
        gpm->controls._gAccelSlider = throttle;
        gpm->controls._gDirectionChangeSlider = switcher;
        gpm->screen._WarningText = tl::UiFactory::CreateText("WarningText", controls, "", {0, 0}, {800, 100})->GetComponent<tl::Text>();
        gpm->scoring._XPText = tl::UiFactory::CreateText("XPGained", controls, "0", {0, 300}, {200, 60})->GetComponent<tl::Text>();
        timer = tl::UiFactory::CreateText("TimerText", controls, "00:00", {0, 400}, {200, 60})->AddComponent<GameTimerHandler>();
        timer->SetEnabled(false);
        GameTimerHandler::SetInstance(timer);
        pause = PopUp("PausePopUp");
        gpm->screen._Pause = pause->GetComponent<ButtonAnims>();
        crash = PopUp("LevelCrashed");
        gpm->screen._LevelCrashed = crash->GetComponent<ButtonAnims>();
    }
    void TearDown() override {
        // Running tweens are dropped first, while the objects they may be moving still exist.
        tl::Tween::Reset();
        GamePlayManager::SetInstance(nullptr);
        LevelManager::SetInstance(nullptr);
        SoundController::SetInstance(nullptr);
        CameraSmoothFollowWithRotation::SetInstance(nullptr);
        GameTimerHandler::SetInstance(nullptr);
        // SetUp registers no brake script, but a test may have done so, and the static pointer
        // would outlive it.
        TrainBreakScript::SetInstance(nullptr);
        EngineTest::TearDown();
        // The globals are restored after the engine has been torn down, so nothing that runs
        // during the teardown can overwrite them again.
        GlobalVariables::mGameState = saved.state;
        GlobalVariables::mCameraMode = saved.camera;
        GlobalVariables::mInsState = saved.step;
        GlobalVariables::mInsSubState = saved.subStep;
        GlobalVariables::mInsTrigger = saved.trigger;
        GlobalVariables::isEndlessMode = saved.endless;
        GlobalVariables::iCurrentLevel = saved.level;
        GlobalVariables::sSceneToBeLoaded = saved.next;
        LevelEnabler::TrainDirection = 1;
        LevelEnabler::ReverseDone = false;
        TrainBreakScript::waitForbreak = false;
        // These static references may point at colliders of the scene just removed, so the next
        // test must not inherit them.
        TrainCollisionHandler::mee.reset();
        TrainCollisionHandler::finalStopCol.reset();
        TrainCollisionHandler::disabledCollider.reset();
        TrainCollisionHandler::AiMovingTrainCollider.reset();
        // The store is closed before its folder is deleted. The error code keeps a failed deletion
        // from throwing out of the teardown.
        tl::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // A hidden pop-up canvas.
    static tl::GameObject* PopUp(const std::string& name) {
        tl::GameObject* g = tl::UiFactory::CreateCanvas(name, 10);
        g->AddComponent<ButtonAnims>();
        // Hiding turns off only the canvas and leaves the object active. Shown reads the same
        // flag, so it needs an object that has a canvas.
        g->GetComponent<tl::Canvas>()->SetEnabled(false);
        return g;
    }
    static bool Shown(const tl::GameObject* canvas) { return canvas->GetComponent<tl::Canvas>()->enabled(); }
    // A sound controller that has no brake source yet counts as silent.
    bool BrakeSounding() const { return sound->_BreakSource && sound->_BreakSource->isPlaying(); }
    // Converts to whole frames at 60 a second, rounding to the nearest: 0.9 s gives 54 frames, and
    // 0.33 s, which is 19.8, gives 20 instead of 19.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    std::filesystem::path folder;
    struct Saved {
        eGAME_STATE state;
        e_CAMERA_MODE camera;
        e_INSTRUCTION_STATE step;
        e_INSTRUCTION_STATE subStep;
        e_INSTRUCTION_TRIGGER trigger;
        bool endless;
        int level;
        std::string next;
    } saved{};
    // These pointers are set in SetUp and never deleted by the fixture. They refer to objects of
    // the engine's scene, so they must not be used once the engine has been torn down.
    GamePlayManager* gpm = nullptr;
    LevelManager* manager = nullptr;
    SoundController* sound = nullptr;
    CameraSmoothFollowWithRotation* camera = nullptr;
    GameTimerHandler* timer = nullptr;
    tl::GameObject* controls = nullptr;
    tl::GameObject* pause = nullptr;
    tl::GameObject* crash = nullptr;
    tl::Slider* throttle = nullptr;
    tl::Slider* switcher = nullptr;
};
