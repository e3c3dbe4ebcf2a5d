#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"

namespace tl {

// An animation controller: named boolean parameters that game code sets and the renderer
// reads to choose a figure's clip (walking, idle, sitting...). Parameters exist once they
// have been set; an unknown one reads false.
class Animator : public Component {
public:
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    // Every parameter in the order it was first set.
    const std::vector<std::pair<std::string, bool>>& parameters() const { return parameters_; }
    // Counts every SetBool, so a reader can tell that something changed since it last looked.
    unsigned long changeCount() const { return changes_; }

private:
    std::vector<std::pair<std::string, bool>> parameters_;
    unsigned long changes_ = 0;
};

}  // namespace tl
