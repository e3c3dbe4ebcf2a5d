#pragma once

#include <vector>

#include "platform/render/RenderSettings.h"
#include "platform/scene/EnumNames.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Signal.h"
#include "platform/scene/Singleton.h"

class PatternScript;

// How the endless line picks its next piece.
enum class ePATTERN_GENERATION { Random = 0, Queue = 1 };
TL_ENUM_NAMES(ePATTERN_GENERATION, {ePATTERN_GENERATION::Random, "Random"}, {ePATTERN_GENERATION::Queue, "Queue"})

// The endless line: a handful of prebuilt pieces, one of which is moved in front of the train
// (and made as new) each time the train crosses the zone near the end of the piece it is on.
// Pieces come in a fixed cycle (Queue) or at random, never one of the two most recent, so at
// most three pieces matter at a time: the one behind the train, the one under it and the one
// ahead. Every other piece waits, parked far off the line. Each piece brings its own sky and
// light, and sometimes weather.
class PatternManager : public tl::Component, public tl::LazySingleton<PatternManager> {
public:
    ePATTERN_GENERATION PatternsGeneration = ePATTERN_GENERATION::Random;
    std::vector<tl::Ref<PatternScript>> Patterns;
    // The sky, fog and ambient light of each piece, and its sun (same index as Patterns).
    std::vector<tl::RenderSettings> skyboxes;
    std::vector<tl::Ref<tl::GameObject>> lights;
    // The piece placed ahead of the train.
    int nextPatternId = 0;
    // In random order: the piece whose zone placed the next one.
    int currentPatternId = 0;
    int previousPatternId = 0;
    int startPatternID = 2;
    // The last random draw.
    int randonNum = 0;
    // Weather effects; weatherOfPattern[k] is the index in `particles` that piece k may show
    // (-1: none).
    std::vector<tl::Ref<tl::GameObject>> particles;
    std::vector<int> weatherOfPattern;
    // Completed cycles in fixed order.
    int LapCount = 0;

    // The piece the train is on: the start piece, then each piece the train crosses into.
    int trainPatternId = 2;
    // How many pieces have been placed ahead of the train.
    int placedCount = 0;
    // Where waiting pieces are parked.
    static constexpr float kParkedX = 5000.0f;

    // A piece was placed ahead of the train (its index).
    static inline tl::Signal<int> PiecePlaced;

    void Start() override;

    // Places the next piece ahead of the train and makes it as new (the generation zone).
    void SetToNextPattern();
    // Makes piece nextPatternId as new.
    void OnRequestToResetTrack();
    // Chooses the weather of `currentPattern`: none in a tunnel, else 49 times in 100.
    void RequestToEnableEffect(int currentPattern, bool isTunnelEnter);
    // A draw from 0 .. size - 1 that is neither `previous` nor `current` (size must be 3 or more).
    int RequestToGenerateRandomNumber(int previous, int current, int size);
    // The train crossed into piece nextPatternId: its sky and light take over.
    void OnTrainEnteredNextPiece();
    // Sky and light of piece `id`.
    void ApplyLook(int id);

    PatternScript* PieceAt(int id) const;
    PatternScript* PieceUnderTrain() const { return PieceAt(trainPatternId); }

private:
    void Attach(int id, int behind);
    bool started_ = false;
};
