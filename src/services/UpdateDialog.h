#pragma once

#include <functional>

#include "platform/scene/Component.h"

// The "a newer version is out" dialog, drawn by the game: a message and two buttons. "Update"
// opens the configured https address, "Later" goes on; either way the player continues with
// the installed version. It lives on an object of its own that survives scene loads and is
// gone once answered.
class UpdateDialog : public tl::Component {
public:
    static constexpr const char* kMessage = "Please Update The Game To Latest Version!!!";

    // Builds and shows the dialog; `answered(true)` after "Update", `answered(false)` after "Later".
    static UpdateDialog* Show(std::function<void(bool)> answered);

    void Answer(bool update);

private:
    std::function<void(bool)> answered_;
};
