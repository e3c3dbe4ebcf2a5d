#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Singleton.h"
#include "services/RewardedTrainUnlock.h"

namespace tl {
class Text;
}
class SelectionTrainScript;
class TrainSelectionCamera;

// The showroom: one offered train at a time, arrows to step through them, "Play" for an
// owned train and its price with "Buy" for a locked one, and three trains that can also be
// earned by watching rewarded videos. Every button calls OnClick with its name; the action
// follows a quarter of a second later (OnClickComplete), and presses in between are ignored,
// so two quick presses of "Buy" buy once.
class TrainSelectionHandler : public tl::Component,
                              public tl::LazySingleton<TrainSelectionHandler>,
                              public RewardedTrainUnlock {
public:
    static inline const std::string videosKey = "videosWatched";
    static inline const std::string videosKey2 = "videosWatched2";
    static inline const std::string videosKey3 = "videosWatched3";
    // 0: the video counts towards the shown train; 1: it pays coins.
    static inline int selectedVideoType = 0;
    static constexpr int kVideoCoins = 500;

    std::vector<tl::Ref<SelectionTrainScript>> selectionTrainScrs;
    std::vector<int> TrainCost;
    std::vector<tl::Ref<tl::GameObject>> TEX_TRAIN_INFO;
    std::vector<tl::Ref<tl::GameObject>> TrainBuyBtnEnabel;
    tl::Ref<tl::GameObject> BTN_LEFT_ARROW, BTN_RIGHT_ARROW, BTN_BUY, BTN_PLAY, BTN_VideoUnlock, BTN_UNLOCK_FB;
    tl::Ref<tl::GameObject> TEX_LOCK;
    tl::Ref<tl::Text> totalCoins, trainCost, videoCount;
    tl::Ref<tl::GameObject> sharepopup;
    tl::Ref<TrainSelectionCamera> cameraScr;
    int trainToUnlock = 2;
    int trainToUnlock2 = 3;
    int trainToUnlock3 = 4;
    bool isPlayBtnEnable = false;
    bool mb_IsCameraRotationEnable = false;

    void OnClick(const std::string& click);
    void OnClickComplete(const std::string& click);
    void ResetData();
    // Asks for a rewarded video of type `type` (its payment is BridgeManager_Velmora's).
    void WatchVideo(int type);
    std::string watchSuccess() override;
    int VideoKind() const override { return selectedVideoType; }
    void SetVideoCount();
    void OnButtonClickForTrainChange();
    void SetCameraToCurrentlySelectedTrain();
    void ResetToOriginalPos();
    void RequestToEnableObject(int currentID);
    void RequestToLoadNextScene(float lTime, const std::string& levelName, const std::string& nextLevelLoad);

    // The counter key and the videos needed when it is absent, for a video train; empty
    // key for any other train.
    std::pair<std::string, int> VideoCounterOf(int train) const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    int Shown() const;
    int TrainCount() const { return static_cast<int>(selectionTrainScrs.size()); }
    void ShowVideoButton();
    void Keys();
    tl::Routine FlyNextFrame();
};
