#pragma once

// The game's themes, loaded as the game loads them before its levels: a level file may name
// only a theme that was loaded.
#include <string>
#include <vector>

#include "data/themes/ThemeCatalog.h"
#include "platform/storage/Assets.h"

namespace bench {

inline const std::vector<std::string>& Themes() {
    static const std::vector<std::string> names = [] {
        tl::ThemeCatalog::Load({tl::Assets::Folder() / "themes"});
        return tl::ThemeCatalog::Names();
    }();
    return names;
}

}  // namespace bench
