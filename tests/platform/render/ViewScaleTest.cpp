#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/render/ViewScale.h"

using tl::ViewScale;

namespace {

// Feeds frames whose time follows the view's pixels, as a rasteriser's would: `fullSeconds`
// at full size, the square of the scale below it, plus `fixedSeconds` that no scale changes.
float Settle(ViewScale& v, double fullSeconds, double fixedSeconds, int frames = 600) {
    for (int i = 0; i < frames; ++i) v.Next(fixedSeconds + fullSeconds * v.scale() * v.scale());
    return v.scale();
}

}  // namespace

TEST(ViewScaleTest, FollowsTheFrameTime) {
    struct Case {
        const char* what;
        double fullSeconds, fixedSeconds;
        float lowest, highest;
    };
    const Case cases[] = {
        {"a quick machine keeps the full picture", 0.008, 0.002, 1.0f, 1.0f},
        {"a slow one draws smaller until frames fit", 0.020, 0.002, 0.75f, 0.75f},
        {"no smaller than the minimum, however slow", 0.200, 0.0, ViewScale::kMinimum, ViewScale::kMinimum},
        {"time the view does not cost still takes it to the minimum", 0.004, 0.030, ViewScale::kMinimum,
         ViewScale::kMinimum},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewScale v;
        const float s = Settle(v, c.fullSeconds, c.fixedSeconds);
        EXPECT_GE(s, c.lowest);
        EXPECT_LE(s, c.highest);
        // Settled: it stays put rather than see-sawing.
        const float before = v.scale();
        Settle(v, c.fullSeconds, c.fixedSeconds, 120);
        EXPECT_EQ(v.scale(), before);
    }
}

TEST(ViewScaleTest, RecoversWhenTheLoadGoesAndIgnoresLongGaps) {
    ViewScale v;
    Settle(v, 0.040, 0.0);
    EXPECT_LT(v.scale(), 1.0f);
    for (int i = 0; i < 100; ++i) v.Next(2.0);  // loading, a dragged window: no frame rate at all
    EXPECT_LT(v.scale(), 1.0f);
    EXPECT_EQ(Settle(v, 0.008, 0.0), 1.0f);
    v.Reset();
    EXPECT_EQ(v.scale(), 1.0f);
}

// In step with a 60 Hz display a frame that fits takes a whole 60th, and one that does not takes
// two: the full picture stays while the work fits, and the scale finds the largest that fits,
// trying a step up only now and then.
TEST(ViewScaleTest, InStepWithADisplayOnlyMissedRefreshesCount) {
    const double refresh = 1.0 / 60.0;
    auto run = [&](double fullSeconds, std::map<float, int>& seen) {
        ViewScale v(ViewScale::Display(refresh));
        for (int i = 0; i < 3000; ++i) {
            const double work = fullSeconds * v.scale() * v.scale();
            const float s = v.Next(work <= refresh ? refresh : 2.0 * refresh);
            if (i >= 1000) ++seen[s];
        }
    };
    std::map<float, int> quick, slow;
    run(0.012, quick);
    EXPECT_EQ(quick.size(), 1u);
    EXPECT_EQ(quick.begin()->first, 1.0f);
    run(0.020, slow);  // fits up to a scale of 0.91
    EXPECT_GE(slow.begin()->first, 0.85f);
    int atBest = 0;
    for (const auto& [scale, frames] : slow) {
        EXPECT_LE(scale, 0.95f + 1e-4f);
        if (std::abs(scale - 0.9f) < 1e-4f) atBest = frames;
    }
    EXPECT_GT(atBest, 1600) << "most of the time at the largest scale that fits";
}
