#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace tl {
class Text;
class TextMesh;
}  // namespace tl

// Shows the 3D labels of a scene (the numbers, stars and locks of the level strip) through the
// interface: each followed TextMesh gets a text on this component's canvas, kept over the
// point where the main camera shows the label, with the label's text and colour, and shown
// only while the label's object is active. Followed texts take no taps, so a tap still
// reaches the 3D button under them.
class WorldLabels : public tl::Component {
public:
    // Follows `label` with a text of `fontSize` canvas units.
    void Follow(tl::TextMesh* label, int fontSize);

    void LateUpdate() override;

private:
    struct Entry {
        tl::Ref<tl::TextMesh> source;
        tl::Ref<tl::Text> shown;
    };
    std::vector<Entry> entries_;
};
