#pragma once

#include <string>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace tl {

class GameObject;
class Image;
class Text;

// A drop-down list: shows the chosen option's text in `captionText`; a click opens the list
// ("Dropdown List", one button per option named "Item <index>: <text>", over a full-screen
// "Blocker" that closes it), and choosing an item sets the value.
class Dropdown : public Selectable {
public:
    struct OptionData {
        std::string text;
        std::string image;
    };

    std::vector<OptionData> options;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    // Height of one item of the open list, in canvas units.
    float itemHeight = 60.0f;
    UiEvent<int> onValueChanged;

    int value() const { return value_; }
    // Clamps to the options; fires onValueChanged when the value changes.
    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    // Shows the current option in the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }

    void Start() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEventData& event) override;

private:
    void Set(int v, bool notify);

    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

}  // namespace tl
