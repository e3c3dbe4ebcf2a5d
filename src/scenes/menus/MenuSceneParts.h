#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/trains/TrainDescription.h"
#include "platform/scene/Object.h"

namespace tl {

class GameObject;
class Image;
class Text;

// The interface of the level-selection screen, as the scene builder hands it to the handler.
struct MenuPages {
    Ref<GameObject> levelPage, details, gate, messageBox;
    Ref<Text> coins, stars, levelNo, stops, timer, starReq, coinReq, trainName, message;
    Ref<Image> trainPicture, themePicture;
};

// What the two showroom scenes share: their interface pages and what they know of the trains.
class MenuSceneParts {
public:
    MenuSceneParts() = delete;
    using Click = std::function<void(const std::string& name)>;

    // A button whose click passes its name to `click`.
    static GameObject* AddButton(const std::string& name, GameObject* parent, const std::string& label, float x, float y,
                              float w, float h, const Click& click);
    // A text label, centred in its box.
    static Text* Label(const std::string& name, GameObject* parent, const std::string& text, float x, float y, float w,
                       float h, int size);
    // The coin (and star) counter at the top right.
    static Text* Counter(const std::string& name, GameObject* parent, const std::string& caption, float y);

    // An overlay canvas laid out for 1920 x 1080 that keeps to the height of wide screens.
    static GameObject* Canvas(const std::string& name, int sortingOrder);

    static MenuPages BuildLevelPages(const Click& click);

    // The offered trains' descriptions and titles, by train index.
    static std::vector<TrainDescription> OfferedTrains();
    static std::vector<std::string> TrainTitles();
    // A picture of a train, made by drawing its model offscreen the first time it is asked
    // for (kept in the data folder); empty when there is nothing to draw with.
    static std::string TrainPicture(int train);
};

}  // namespace tl
