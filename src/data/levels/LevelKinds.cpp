#include "data/levels/LevelKinds.h"

#include <algorithm>

namespace tl {

const std::vector<std::string>& LevelKinds::Themes() {
    static const std::vector<std::string> names{"plains", "hills", "desert", "snow", "city",
                                                "forest", "coast", "river", "night"};
    return names;
}

const std::vector<std::string>& LevelKinds::TrackStyles() {
    static const std::vector<std::string> names{"ballast", "concrete", "gravel"};
    return names;
}

const std::vector<std::string>& LevelKinds::Scenery() {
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
    static const std::vector<std::string> names{"idle", "talkingOnPhone", "girlTalking", "tellingSecret",
                                                "sitting", "yelling", "dancing", "crouch"};
    return names;
}

bool LevelKinds::Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string LevelKinds::Describe(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += (i + 1 == names.size()) ? " or " : ", ";
        out += names[i];
    }
    return out;
}

}  // namespace tl
