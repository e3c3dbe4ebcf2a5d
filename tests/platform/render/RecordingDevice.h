/*
 * Stands in for a graphics device by turning the renderer's calls into plain lists that a test can
 * read. BeginFrame empties the lists, the calls between it and EndFrame fill them in the order
 * they arrive, and they stay readable until the next frame begins. Meshes, materials and lightmaps
 * are kept as bare pointers, so they must outlive any look at the lists.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/render/Bitmap.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/RenderDevice.h"

// A device that draws nothing and remembers what it was asked to draw, so the renderer's
// choices (what is culled, what is merged, in which order) can be checked without graphics.
class RecordingDevice : public tl::RenderDevice {
public:
    struct Call {
        const tl::Mesh* mesh;
        const tl::Material* material;
        const tl::Texture* lightmap;
        std::uint32_t firstIndex, indexCount;
        std::vector<tl::InstanceData> instances;
        int view;
        std::uint32_t lampMask;
    };
    struct Blur {
        std::uint64_t id;
        float keep;
        bool extra;
    };

    std::string description() const override { return "recording"; }
    // The frame count is left alone here, so it runs on over the device's whole life.
    void BeginFrame(int w, int h) override {
        draws.clear();
        views.clear();
        skies.clear();
        blurs.clear();
        overlayCommands = 0;
        width = w;
        height = h;
    }
    void BeginView(const tl::ViewSetup& v) override { views.push_back(v); }
    void Draw(const tl::DrawItem& i) override {
        // The instances are copied, as the item holds just a pointer and a count. The view is the
        // index of the latest BeginView: 0 after the first, 1 after the second, -1 before any.
        draws.push_back({i.mesh, i.material, i.lightmap, i.firstIndex, i.indexCount,
                         std::vector<tl::InstanceData>(i.instances, i.instances + i.instanceCount), static_cast<int>(views.size()) - 1,
                         i.lampMask});
    }
    void DrawSky(const tl::ViewSetup&, const tl::Material& sky) override { skies.push_back(&sky); }
    void ApplyMotionBlur(std::uint64_t id, float keep, bool extra) override { blurs.push_back({id, keep, extra}); }
    void DrawOverlay(const tl::DrawList2D& list) override { overlayCommands += static_cast<int>(list.commands().size()); }
    void EndFrame() override { ++frames; }
    // Gives a bitmap of the last frame's size with nothing drawn into it, and reports failure
    // until a frame has ended.
    bool ReadFrame(tl::Bitmap& out) override {
        out = tl::Bitmap(width, height);
        return frames > 0;
    }

    // Draws of a given mesh in the last frame.
    std::vector<Call> DrawsOf(const tl::Mesh* m) const {
        std::vector<Call> out;
        for (const auto& d : draws)
            if (d.mesh == m) out.push_back(d);
        return out;
    }
    // Counts copies, not calls: one call with 50 instances and another with 5 give 55.
    int InstancesOf(const tl::Mesh* m) const {
        int n = 0;
        for (const auto& d : draws)
            if (d.mesh == m) n += static_cast<int>(d.instances.size());
        return n;
    }

    std::vector<Call> draws;
    std::vector<tl::ViewSetup> views;
    std::vector<const tl::Material*> skies;
    std::vector<Blur> blurs;
    int overlayCommands = 0;
    int frames = 0;
    int width = 0, height = 0;
};
