#pragma once

#include <string>

namespace tl {

// A loaded scene as callers see it.
struct Scene {
    std::string name;
    int buildIndex = -1;
    int handle = 0;
    bool isLoaded = false;
    bool IsValid() const { return buildIndex >= 0; }
};

}  // namespace tl
