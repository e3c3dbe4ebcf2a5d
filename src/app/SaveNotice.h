#pragma once

#include <cstdint>

#include "platform/scene/Component.h"

namespace tl {
class Canvas;
class Text;
}  // namespace tl

// Tells the player, in every scene, that what they earn cannot be saved (a read-only data
// folder, a full disk), for as long as that lasts. A strip under the top edge of the screen on
// its own canvas above every other, on an object that survives scene loads; it takes no
// touches. While it shows it asks the stores to try their files again every few seconds, so
// the notice goes once the folder can be written and nothing waits for the player's next
// move to be saved.
class SaveNotice : public tl::Component {
public:
    static constexpr const char* kObjectName = "SaveNotice";
    static constexpr const char* kTitleName = "SaveNoticeTitle";
    static constexpr const char* kDetailName = "SaveNoticeDetail";
    static constexpr double kRetrySeconds = 5.0;

    // The live notice, or a new one (hidden until there is something to say).
    static SaveNotice* Install();

    void Update() override;

private:
    void Refresh();

    tl::Canvas* canvas_ = nullptr;
    tl::Text* title_ = nullptr;
    tl::Text* detail_ = nullptr;
    std::uint64_t shown_ = ~std::uint64_t{0};
    double retryAt_ = 0.0;
};
