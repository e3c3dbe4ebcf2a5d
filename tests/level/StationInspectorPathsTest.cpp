/*
 * Checks the Inspector paths for the level timer and for the signals along the line. Timer fields
 * belong to a single component and fail to read until it exists, while signals and release zones
 * come back as JSON objects keyed by game object name. The tests build the components by hand,
 * change them directly or through the Inspector, and compare both views.
 */
#include <gtest/gtest.h>

#include "level/GameTimerHandler.h"
#include "level/StationInspectorPaths.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Inspector.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "world/AITrainSignalHandler.h"
#include "world/TrainSignalController.h"
#include "world/TrainSignalHandler.h"

namespace {

using nlohmann::json;

class StationInspectorPathsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterStationInspectorPaths();
    }
    static json Get(const std::string& path) {
        const auto r = tl::Inspector::Get(path);
        EXPECT_TRUE(r.ok) << path << ": " << r.error;
        return r.value;
    }
};

TEST_F(StationInspectorPathsTest, EveryTimerFieldIsReadableAndPlainOnesWritable) {
    // The paths are registered but no timer has been created, so the read must fail instead of
    // giving a default.
    EXPECT_FALSE(tl::Inspector::Get("GameTimerHandler.min").ok);
    tl::GameObject* g = tl::GameObject::Create("TimerText");
    g->AddComponent<tl::Text>();
    auto* timer = g->AddComponent<GameTimerHandler>();
    // A started second counts in full: 125.2 is shown as 126 seconds, which is 2 minutes and 6
    // seconds.
    timer->UpdateTime(125.2f);
    timer->AlertColor = tl::Color(1, 0.5f, 0, 1);
    EXPECT_EQ(Get("GameTimerHandler.min"), 2);
    EXPECT_EQ(Get("GameTimerHandler.sec"), 6);
    EXPECT_EQ(Get("GameTimerHandler.text"), "02:06");
    // A colour reads as four numbers in red, green, blue, alpha order. The values 0, 0.5 and 1 are
    // exact in floating point, so plain equality works.
    EXPECT_EQ(Get("GameTimerHandler.AlertColor"), json::array({1.0, 0.5, 0.0, 1.0}));
    // For these fields only the read is checked, not the value.
    for (const char* field : {"mf_LevelCompleteTimer", "isTimmerUpdate", "isColorChange", "colorVal", "_fColorChnageTime",
                              "_fColorChnageTimeCu", "BaseColor"})
        EXPECT_TRUE(tl::Inspector::Get(std::string("GameTimerHandler.") + field).ok) << field;
    ASSERT_TRUE(tl::Inspector::Set("GameTimerHandler.isTimmerUpdate", true).ok);
    // The component itself is examined, since reading back through the Inspector would not prove
    // that the write reached it.
    EXPECT_TRUE(timer->isTimmerUpdate);
    ASSERT_TRUE(tl::Inspector::Set("GameTimerHandler.mf_LevelCompleteTimer", 30.5).ok);
    EXPECT_FLOAT_EQ(timer->mf_LevelCompleteTimer, 30.5f);
}

TEST_F(StationInspectorPathsTest, SignalsAreListedByName) {
    // With no signals the list is an empty object and the read succeeds, unlike the timer field
    // above.
    EXPECT_EQ(Get("TrainSignalHandler.signals"), json::object());
    tl::GameObject* root = tl::GameObject::Create("Signal_S1");
    auto* light = root->AddComponent<TrainSignalHandler>();
    light->mg_signalRed = tl::GameObject::Create("SignalRed", root);
    tl::GameObject* zone = tl::GameObject::Create("TrainSignalAlertExit_S1");
    light->_trainAlertExitCollider = zone->AddComponent<tl::BoxCollider>();
    tl::GameObject* releaseZone = tl::GameObject::Create("AISignalRelease_S1");
    // The release zone refers to the light it turns green, and that link must show in the zone's
    // own entry.
    releaseZone->AddComponent<AITrainSignalHandler>()->_trainSignalHandler = light;
    auto* semaphore = tl::GameObject::Create("Signal_S2")->AddComponent<TrainSignalController>();
    semaphore->mb_IsEnableUpdate = true;
    // The references have to be filled in before this call, because it switches off the red lamp
    // object and the alert exit collider, as the checks below show.
    light->SetSignalToGreen();

    const json lights = Get("TrainSignalHandler.signals");
    ASSERT_TRUE(lights.contains("Signal_S1")) << lights.dump();
    EXPECT_EQ(lights["Signal_S1"]["mCurrentSignal"], "Green");
    EXPECT_EQ(lights["Signal_S1"]["mg_signalRed"]["name"], "SignalRed");
    EXPECT_EQ(lights["Signal_S1"]["mg_signalRed"]["active"], false);
    EXPECT_EQ(lights["Signal_S1"]["_trainAlertExitCollider"]["enabled"], false);
    // A reference left unset appears as null, so a driver can tell it from a missing field.
    EXPECT_EQ(lights["Signal_S1"]["AISignalCollider"], nullptr);
    // The two effect slots stay in the array even when empty, which keeps their positions stable.
    EXPECT_EQ(lights["Signal_S1"]["SignalEffect"], json::array({nullptr, nullptr}));
    const json semaphores = Get("TrainSignalController.signals");
    // This value and the angle below were not set by the test, so they are the component's
    // defaults; the flag between them was.
    EXPECT_EQ(semaphores["Signal_S2"]["mf_TargetTime"], 100.0);
    EXPECT_EQ(semaphores["Signal_S2"]["mb_IsEnableUpdate"], true);
    EXPECT_EQ(semaphores["Signal_S2"]["f_AngleYellow"], 45.0);
    // The zone reports its light by object name, the same name that keys the light in the signals
    // list.
    EXPECT_EQ(Get("AITrainSignalHandler.zones")["AISignalRelease_S1"]["_trainSignalHandler"]["name"], "Signal_S1");
}

}  // namespace
