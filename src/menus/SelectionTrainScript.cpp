/*
 * Remembers where a train's camera anchor stood at Awake, in its parent's space, so that a moved
 * anchor can be put back there.
 */
#include "menus/SelectionTrainScript.h"

#include "platform/scene/GameObject.h"

void SelectionTrainScript::Awake() {
    if (TrainFrontViewCameraPos) _startPos = TrainFrontViewCameraPos->transform().localPosition();
    _startRotation = transform()->rotation();
}

void SelectionTrainScript::ResetToOriginalPos() {
    if (TrainFrontViewCameraPos) TrainFrontViewCameraPos->transform().SetLocalPosition(_startPos);
}
