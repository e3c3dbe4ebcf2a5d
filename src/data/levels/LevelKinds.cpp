/*
 * Holds the fixed lists of names that level files may use, which LevelFileReader checks kinds
 * against. Each list is a local static, built on the first call and kept until the program ends,
 * so the returned references stay valid.
 */
#include "data/levels/LevelKinds.h"

namespace tl {

const std::vector<std::string>& LevelKinds::TrackStyles() {
    static const std::vector<std::string> names{"ballast", "concrete", "gravel"};
    return names;
}

const std::vector<std::string>& LevelKinds::Scenery() {
    // Single items and rows share this list, so a name added here is accepted in both.
    static const std::vector<std::string> names{"tree", "pine", "bush", "rock", "hill", "house",
                                                "barn", "farm", "tower", "building", "church", "windmill",
                                                "pole", "fence", "lake", "bridge", "field", "warehouse"};
    return names;
}

const std::vector<std::string>& LevelKinds::Vehicles() {
    static const std::vector<std::string> names{"car", "van", "truck", "bus", "tractor"};
    return names;
}

const std::vector<std::string>& LevelKinds::TrainLooks() {
    static const std::vector<std::string> names{"freight", "passenger", "express", "shunter"};
    return names;
}

const std::vector<std::string>& LevelKinds::Poses() {
    // Names are matched as spelled here, so changing one makes level files that use the old
    // spelling fail to load.
    static const std::vector<std::string> names{"idle", "talkingOnPhone", "girlTalking", "tellingSecret",
                                                "sitting", "yelling", "dancing", "crouch"};
    return names;
}

}  // namespace tl
