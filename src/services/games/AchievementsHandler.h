#pragma once

#include "core/GameEnumerations.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

// Checks the achievement conditions against the stored progress and submits the achievements
// whose condition holds. Made on first use on an object of its own that survives scene loads.
class AchievementsHandler : public tl::Component {
public:
    static AchievementsHandler* Instance();

    // Submits the tag's achievement slot through the dispatcher when its condition holds.
    void CheckForAchievements(eACHIEVEMENTSTAG tag);
    // Every condition at once: one that held while the service could not take it is caught
    // up at the next check. Submitting an unlocked achievement again changes nothing.
    void CheckAll();

    // The moments the stored progress changes: a finished level (its stars and unlocks are
    // stored; the star total goes to the score board) and an unlocked train.
    static void OnLevelCompleted();
    static void OnTrainUnlocked();

    // How many of the trains on offer are unlocked, from the stored train list.
    static int CountUnlockedTrains();

private:
    static inline tl::Ref<AchievementsHandler> instance_;
};
