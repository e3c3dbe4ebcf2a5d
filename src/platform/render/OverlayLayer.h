#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/DrawList2D.h"

namespace tl {

// The interface changes a few times a second at most (a clock ticks, a number counts up) while
// the picture under it changes every frame. So the interface is kept in a layer of its own,
// drawn again only where its list of triangles changed, and laid over each frame's picture
// where it has anything to show. This class is the bookkeeping, without any drawing: it keeps
// the list the layer now holds, answers which parts of the layer a new list changes, and which
// parts of the screen the layer covers.
class OverlayLayer {
public:
    // A rectangle of pixels, origin at the bottom left; x1 and y1 are one past the last pixel.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        bool operator==(const Box&) const = default;
    };
    // The cover is worked out on a grid of cells this many pixels across.
    static constexpr int kCell = 16;

    // Takes `list` as what the layer is to hold on an output of `width` x `height` pixels and
    // answers the parts of the layer to clear and draw again (none when the layer already holds
    // it; the whole output the first time, after a change of size and after `Forget`).
    const std::vector<Box>& Update(const DrawList2D& list, int width, int height);
    // The layer no longer holds what it did (a new target): the next list is drawn whole.
    void Forget();

    // Where the command of that number in the list last taken draws: its triangles' extent,
    // cut to its clip rectangle and the output (empty when it draws nothing).
    const Box& commandBox(std::size_t command) const { return boxes_[command]; }
    // The screen rectangles that hold all of the last list's drawing, on the cell grid.
    const std::vector<Box>& cover() const { return cover_; }

private:
    struct Key {
        std::uint64_t texture = 0;
        std::uint32_t version = 0;
        DrawList2D::Mode mode = DrawList2D::Mode::Image;
        glm::ivec4 clip{0};
        std::size_t first = 0, count = 0;  // of `flat_`
    };
    void Take(const DrawList2D& list);
    bool Same(const Key& a, const std::vector<DrawList2D::Vertex>& av, const Key& b, const std::vector<DrawList2D::Vertex>& bv) const;
    void Cover();

    int width_ = 0, height_ = 0;
    bool valid_ = false;
    // Each command's triangles, vertex by vertex in drawing order: what a comparison needs.
    std::vector<DrawList2D::Vertex> flat_, oldFlat_;
    std::vector<Key> keys_, oldKeys_;
    std::vector<Box> boxes_, oldBoxes_;
    std::vector<Box> dirty_;
    std::vector<Box> cover_;
    std::vector<std::uint8_t> cells_;
};

}  // namespace tl
