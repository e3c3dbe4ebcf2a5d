/*
 * Compares each new list of interface triangles with the one before it and answers which
 * rectangles must be drawn again and which the layer covers. Update drives it: Take flattens the
 * list into per-command keys, vertices and boxes while keeping the previous set, the two sets are
 * compared command by command, and Cover then marks grid cells and joins them into rectangles.
 * Take and Cover read the stored size, so it has to be set before them.
 */
#include "platform/render/OverlayLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/Texture.h"

namespace tl {
namespace {

using Box = OverlayLayer::Box;

Box Union(const Box& a, const Box& b) {
    // An empty box adds nothing; without these two tests a default box would stretch the result to
    // the origin.
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Boxes that do not meet give a result with x1 below x0 or y1 below y0, which `empty` recognises.
Box Intersection(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Shared edges count as touching: x ranges 0 to 10 and 10 to 20 have no pixel in common but are
// joined.
bool Touch(const Box& a, const Box& b) { return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1; }

// More separate parts than this are drawn again as one: each part is a clear and a pass over
// the list of its own.
constexpr std::size_t kMostParts = 4;

// Adds `b` to a set of boxes, joining those it touches.
void AddPart(std::vector<Box>& parts, Box b) {
    if (b.empty()) return;
    // Joining makes `b` larger, so it may now touch a part already passed over. The search
    // therefore starts again after each join and ends when a full pass finds nothing.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (Touch(parts[i], b)) {
                b = Union(parts[i], b);
                parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
                joined = true;
                break;
            }
        }
    }
    parts.push_back(b);
    // A fifth separate part collapses the whole set into one box around all of them.
    if (parts.size() > kMostParts) {
        Box all;
        for (const Box& p : parts) all = Union(all, p);
        parts.assign(1, all);
    }
}

}  // namespace

void OverlayLayer::Forget() { valid_ = false; }

void OverlayLayer::Take(const DrawList2D& list) {
    // What was current becomes the old set to compare with, and swapping lets the vectors reuse
    // their memory.
    std::swap(flat_, oldFlat_);
    std::swap(keys_, oldKeys_);
    std::swap(boxes_, oldBoxes_);
    flat_.clear();
    keys_.clear();
    boxes_.clear();
    const auto& vertices = list.vertices();
    const auto& indices = list.indices();
    const Box screen{0, 0, width_, height_};
    for (const DrawList2D::Command& c : list.commands()) {
        Key k;
        k.texture = c.texture ? c.texture->id() : 0;
        k.version = c.texture ? c.texture->version() : 0;
        k.mode = c.mode;
        k.clip = c.clip;
        k.first = flat_.size();
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        // The sum is made in size_t and cut to the indices there are, so a command reaching past
        // the end reads nothing beyond it.
        const std::size_t end = std::min<std::size_t>(indices.size(), std::size_t{c.firstIndex} + c.indexCount);
        for (std::size_t i = c.firstIndex; i < end; ++i) {
            if (indices[i] >= vertices.size()) continue;
            const DrawList2D::Vertex& v = vertices[indices[i]];
            flat_.push_back(v);
            x0 = std::min(x0, v.position.x);
            y0 = std::min(y0, v.position.y);
            x1 = std::max(x1, v.position.x);
            y1 = std::max(y1, v.position.y);
        }
        k.count = flat_.size() - k.first;
        Box b;
        if (k.count > 0) {
            // A pixel more on each side: a pixel is drawn when its centre is inside, and the
            // outlines' smoothed rims end a little beyond their vertices' extent at most.
            const bool finite = std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1);
            // The limits of a million keep the conversion to int defined for huge coordinates. An
            // extent of 10.2 to 19.5 becomes 9 to 21. A coordinate that is not finite makes the
            // command count as covering the whole output.
            b = finite ? Box{static_cast<int>(std::max(std::floor(x0), -1e6f)) - 1, static_cast<int>(std::max(std::floor(y0), -1e6f)) - 1,
                             static_cast<int>(std::min(std::ceil(x1), 1e6f)) + 1, static_cast<int>(std::min(std::ceil(y1), 1e6f)) + 1}
                       : screen;
            b = Intersection(b, screen);
            // The clip is x, y, width and height; a negative width means no clip.
            if (c.clip.z >= 0) b = Intersection(b, Box{c.clip.x, c.clip.y, c.clip.x + c.clip.z, c.clip.y + c.clip.w});
        }
        // Cuts that left nothing may have crossed edges; they are all stored as the same zero box.
        if (b.empty()) b = Box{};
        keys_.push_back(k);
        boxes_.push_back(b);
    }
}

bool OverlayLayer::Same(const Key& a, const std::vector<DrawList2D::Vertex>& av, const Key& b,
                        const std::vector<DrawList2D::Vertex>& bv) const {
    // The cheap fields go first. `first` is left out, since the same triangles may sit at another
    // place in the two vertex lists.
    if (a.texture != b.texture || a.version != b.version || a.mode != b.mode || a.clip != b.clip || a.count != b.count) return false;
    // The count is tested before the vertices are addressed, because an empty command may have
    // `first` at the very end of its list.
    return a.count == 0 || std::memcmp(&av[a.first], &bv[b.first], a.count * sizeof(DrawList2D::Vertex)) == 0;
}

// The returned list is a member and is overwritten by the next call.
const std::vector<OverlayLayer::Box>& OverlayLayer::Update(const DrawList2D& list, int width, int height) {
    dirty_.clear();
    // Must be asked before the new size is stored below.
    const bool resized = width != width_ || height != height_;
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    Take(list);
    if (!valid_ || resized) {
        dirty_.push_back({0, 0, width_, height_});
    } else if (keys_.size() != oldKeys_.size()) {
        // Something came or went: whatever either list drew is drawn again.
        Box all;
        for (const Box& b : oldBoxes_) all = Union(all, b);
        for (const Box& b : boxes_) all = Union(all, b);
        AddPart(dirty_, all);
    } else {
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            if (Same(keys_[i], flat_, oldKeys_[i], oldFlat_)) continue;
            // The old box clears what the command used to show and the new one draws what it shows
            // now; a part that moved needs both.
            AddPart(dirty_, oldBoxes_[i]);
            AddPart(dirty_, boxes_[i]);
        }
    }
    valid_ = true;
    Cover();
    return dirty_;
}

void OverlayLayer::Cover() {
    cover_.clear();
    // Rounded up so that a partial cell at the edge counts: 100 pixels need (100 + 15) / 16 = 7
    // cells.
    const int cols = (width_ + kCell - 1) / kCell, rows = (height_ + kCell - 1) / kCell;
    if (cols <= 0 || rows <= 0) return;
    cells_.assign(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), 0);
    // Triangle by triangle, not command by command: a panel that slides in from beyond the
    // screen's edge has a command's extent far larger than what shows of it.
    for (std::size_t k = 0; k < keys_.size(); ++k) {
        const Box& limit = boxes_[k];
        if (limit.empty()) continue;
        for (std::size_t i = keys_[k].first; i + 2 < keys_[k].first + keys_[k].count; i += 3) {
            const glm::vec2 a = flat_[i].position, b = flat_[i + 1].position, c = flat_[i + 2].position;
            const float lo[2] = {std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y})};
            const float hi[2] = {std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y})};
            // A triangle with a coordinate that is not finite marks its command's whole box.
            Box t = limit;
            if (std::isfinite(lo[0]) && std::isfinite(lo[1]) && std::isfinite(hi[0]) && std::isfinite(hi[1])) {
                t = Intersection(limit, Box{static_cast<int>(std::max(std::floor(lo[0]), -1e6f)) - 1,
                                            static_cast<int>(std::max(std::floor(lo[1]), -1e6f)) - 1,
                                            static_cast<int>(std::min(std::ceil(hi[0]), 1e6f)) + 1,
                                            static_cast<int>(std::min(std::ceil(hi[1]), 1e6f)) + 1});
            }
            if (t.empty()) continue;
            // The end is one past the last pixel, hence the minus one: x from 9 to 33 marks cells
            // 0 to 2, while an end of 32 would stop at cell 1. The boxes were cut to the output,
            // so the indices stay inside the grid.
            for (int r = t.y0 / kCell; r <= (t.y1 - 1) / kCell; ++r)
                for (int c = t.x0 / kCell; c <= (t.x1 - 1) / kCell; ++c) cells_[static_cast<std::size_t>(r * cols + c)] = 1;
        }
    }
    // Runs of cells along each row, and a run continues the one of the same span in the row
    // below: few, large rectangles.
    std::vector<std::size_t> open;  // indices into cover_ of the last row's runs
    for (int r = 0; r < rows; ++r) {
        std::vector<std::size_t> next;
        for (int c = 0; c < cols;) {
            if (!cells_[static_cast<std::size_t>(r * cols + c)]) {
                ++c;
                continue;
            }
            int e = c;
            while (e < cols && cells_[static_cast<std::size_t>(r * cols + e)]) ++e;
            // The last cell may reach past the output and is cut back to it.
            const int x0 = c * kCell, x1 = std::min(e * kCell, width_);
            const int y0 = r * kCell, y1 = std::min((r + 1) * kCell, height_);
            // Both edges must match. Cells 2 to 4 filled in rows 0 and 1 give one rectangle, x 32
            // to 80 and y 0 to 32; a wider run in row 1 would start a second one.
            auto same = std::find_if(open.begin(), open.end(), [&](std::size_t k) { return cover_[k].x0 == x0 && cover_[k].x1 == x1; });
            if (same != open.end()) {
                cover_[*same].y1 = y1;
                next.push_back(*same);
            } else {
                cover_.push_back({x0, y0, x1, y1});
                next.push_back(cover_.size() - 1);
            }
            c = e;
        }
        // Runs that were not continued drop out here, so a gap of one row ends a rectangle.
        open = std::move(next);
    }
}

}  // namespace tl
