/*
 * Converts the level file's enumerations and level record into the game's own types, with one
 * overload per source type and no shared state, so the argument's type alone picks the conversion.
 */
#include "scenes/levels/LevelFileToGame.h"

namespace tl {

eDIRECTION_TO_CHANGE ToGame(SwipeDirection direction) {
    switch (direction) {
        case SwipeDirection::Left: return eDIRECTION_TO_CHANGE::Left;
        case SwipeDirection::Right: return eDIRECTION_TO_CHANGE::Right;
        // The neutral value breaks out to the return below the switch, which also catches a number
        // outside the enumeration. The overloads after this one follow the same pattern.
        case SwipeDirection::None: break;
    }
    return eDIRECTION_TO_CHANGE::None;
}

e_TRAIN_SIGNAL ToGame(SignalAspect aspect) {
    switch (aspect) {
        case SignalAspect::Red: return e_TRAIN_SIGNAL::Red;
        case SignalAspect::Yellow: return e_TRAIN_SIGNAL::Yellow;
        case SignalAspect::Green: break;
    }
    // The fallback here is a real aspect: whatever is neither red nor yellow shows green.
    return e_TRAIN_SIGNAL::Green;
}

e_CAMERA_MODE ToGame(CameraView view) {
    switch (view) {
        case CameraView::BridgeView_1: return e_CAMERA_MODE::BridgeView_1;
        case CameraView::DriverView: return e_CAMERA_MODE::DriverView;
        case CameraView::OnPlaceView: break;
    }
    return e_CAMERA_MODE::OnPlaceView;
}

e_INSTRUCTION_TRIGGER ToGame(TutorialHint hint) {
    switch (hint) {
        case TutorialHint::SpeedTrigger: return e_INSTRUCTION_TRIGGER::SpeedTrigger;
        case TutorialHint::ChangeDirectionLeft_Trigger: return e_INSTRUCTION_TRIGGER::ChangeDirectionLeft_Trigger;
        case TutorialHint::ChangeDirectionRight_Trigger: return e_INSTRUCTION_TRIGGER::ChangeDirectionRight_Trigger;
        case TutorialHint::HornTrigger: return e_INSTRUCTION_TRIGGER::HornTrigger;
        case TutorialHint::StationStopTrigger: return e_INSTRUCTION_TRIGGER::StationStopTrigger;
        case TutorialHint::AITrainSignalTrigger: return e_INSTRUCTION_TRIGGER::AITrainSignalTrigger;
        case TutorialHint::NoTrigger: break;
    }
    return e_INSTRUCTION_TRIGGER::NoTrigger;
}

// Values are copied as they stand, with no range check, so limits such as minimum against maximum
// rewards have to hold in the record already.
LevelInfo ToGame(const LevelRecord& record) {
    LevelInfo info;
    info._LevelNo = record.number;
    info._LevelSec = record.seconds;
    info._LevelStop = record.stops;
    info._LevelMinRewards = record.minRewards;
    info._LevelMaxRewards = record.maxRewards;
    return info;
}

}  // namespace tl
