/*
 * Checks the numbers of a theme that has already been read, and returns all the problems found
 * instead of stopping at the first. Validate makes a Check for one theme; Run goes through the
 * sections in turn, and its helpers add a field path and a reason to the shared list for each
 * value out of range. An empty list means the theme passed.
 */
#include "data/themes/ThemeValidator.h"

#include <string>

#include "platform/scene/Log.h"

namespace tl {

namespace {

// Good for one Run: it keeps a reference to the theme, which must outlive it, and Run moves the
// problem list out.
class Check {
public:
    explicit Check(const ThemeFile& theme) : theme_(theme) {}
    FileProblems Run();

private:
    void Problem(std::string field, std::string reason) { problems_.push_back({std::move(field), std::move(reason)}); }
    // Returns at the first bad component, so a colour such as (2, -1, 0) gives one problem and not
    // two.
    void Colour(const std::string& field, glm::vec3 c) {
        for (int i = 0; i < 3; ++i) {
            if (c[i] < 0.0f || c[i] > 1.0f) {
                Problem(field, "each of red, green and blue must be between 0 and 1");
                return;
            }
        }
    }
    // Both ends are allowed. The bounds must be of the value's own type: an int with float bounds
    // would be ambiguous between the two overloads.
    void Between(const std::string& field, float v, float lo, float hi) {
        if (v < lo || v > hi) Problem(field, "must be between " + FormatFloat(lo) + " and " + FormatFloat(hi));
    }
    void Between(const std::string& field, int v, int lo, int hi) {
        if (v < lo || v > hi) Problem(field, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
    }

    const ThemeFile& theme_;
    FileProblems problems_;
};

FileProblems Check::Run() {
    const ThemeFile& t = theme_;
    Colour("sky.zenith", t.sky.zenith);
    Colour("sky.horizon", t.sky.horizon);
    Colour("sky.ground", t.sky.ground);
    Between("sky.stars", t.sky.stars, 0, 2000);
    Colour("sun.colour", t.sun.colour);
    Between("sun.intensity", t.sun.intensity, 0.0f, 3.0f);
    Between("sun.pitch", t.sun.pitch, 0.0f, 90.0f);
    Between("sun.heading", t.sun.heading, -360.0f, 360.0f);
    Colour("ambient.sky", t.ambient.sky);
    Colour("ambient.equator", t.ambient.equator);
    Colour("ambient.ground", t.ambient.ground);
    Colour("fog.colour", t.fog.colour);
    // Thicker haze than this hides the signals before the driver can stop for them.
    Between("fog.density", t.fog.density, 0.0f, 0.01f);

    const ThemeFile::Land& land = t.land;
    Colour("land.grass", land.grass);
    Colour("land.grassDark", land.grassDark);
    Colour("land.grassDry", land.grassDry);
    Colour("land.shoulder", land.shoulder);
    Colour("land.tunnelHill", land.tunnelHill);
    Between("land.hillHeight", land.hillHeight, 0.0f, 40.0f);
    Between("land.edgeHeight", land.edgeHeight, 0.0f, 120.0f);
    // Optional parts are looked at only when the theme has them; the same holds for far, sea and
    // weather.
    if (land.paving) {
        Colour("land.paving.colour", land.paving->colour);
        Between("land.paving.width", land.paving->width, 0.0f, 120.0f);
    }
    if (land.far) {
        Colour("land.far.colour", land.far->colour);
        Between("land.far.from", land.far->from, 10.0f, ThemeValidator::kLandHalfWidth);
    }
    if (t.sea) {
        // Nearer than this the beach would run under the track.
        Between("sea.shoreFrom", t.sea->shoreFrom, 20.0f, 300.0f);
        Colour("sea.sand", t.sea->sand);
    }

    // Too many kinds does not end the checks; the entries are still gone through below, each under
    // its index, as in "scatter[0].perKm".
    if (static_cast<int>(t.scatter.size()) > ThemeValidator::kMaxScatterKinds)
        Problem("scatter", "at most " + std::to_string(ThemeValidator::kMaxScatterKinds) + " kinds of scatter");
    float total = 0.0f;
    for (std::size_t i = 0; i < t.scatter.size(); ++i) {
        const ThemeFile::Scatter& s = t.scatter[i];
        const std::string f = "scatter[" + std::to_string(i) + "]";
        Between(f + ".perKm", s.perKm, 0.0f, ThemeValidator::kMaxScatterPerKm);
        Between(f + ".nearest", s.nearest, 0.0f, ThemeValidator::kLandHalfWidth);
        Between(f + ".farthest", s.farthest, 0.0f, ThemeValidator::kLandHalfWidth);
        // Each distance can be in range while the pair is not: nearest 50 with farthest 30 is
        // refused. Equal values pass.
        if (s.farthest < s.nearest) Problem(f + ".farthest", "must not be nearer than nearest (" + FormatFloat(s.nearest) + " m)");
        Between(f + ".nearBias", s.nearBias, 0.2f, 5.0f);
        Between(f + ".minScale", s.minScale, 0.1f, 5.0f);
        Between(f + ".maxScale", s.maxScale, 0.1f, 5.0f);
        if (s.maxScale < s.minScale) Problem(f + ".maxScale", "must not be below minScale (" + FormatFloat(s.minScale) + ")");
        total += s.perKm;
    }
    // The limit for one entry also holds for the sum: 300 and 250 each pass alone, but their 550
    // is above 500.
    if (total > ThemeValidator::kMaxScatterPerKm)
        Problem("scatter", "scatters " + FormatFloat(total) + " per kilometre in all; at most " +
                               FormatFloat(ThemeValidator::kMaxScatterPerKm) + " can be drawn in time");
    // Zero is let through although it lies below the range; 5 or a negative value is refused.
    if (t.streetLamps != 0.0f) Between("streetLamps", t.streetLamps, 10.0f, 1000.0f);
    if (t.weather) {
        Between("weather.amount", t.weather->amount, 1, 300);
        Between("weather.haze", t.weather->haze, 1.0f, 3.0f);
    }
    // A member is not moved by a plain return, so the move is spelled out to save a copy.
    return std::move(problems_);
}

}  // namespace

FileProblems ThemeValidator::Validate(const ThemeFile& theme) { return Check(theme).Run(); }

}  // namespace tl
