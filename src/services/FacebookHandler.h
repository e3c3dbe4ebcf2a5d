#pragma once

// The social network's share, as the game screens ask for it: the native share to the
// social network's app.
class FacebookHandler {
public:
    FacebookHandler() = delete;

    static void Share();
};
