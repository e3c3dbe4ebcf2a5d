#include <cmath>
#include <cstdlib>
#include <string_view>

#include "FuzzTargets.h"
#include "data/themes/ThemeFileReader.h"
#include "data/themes/ThemeKinds.h"
#include "data/themes/ThemeValidator.h"
#include "models/ThemeStyle.h"

namespace tl::fuzz {

namespace {

bool Within(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }
bool Colour(glm::vec3 c) { return Within(c.r, 0.0f, 1.0f) && Within(c.g, 0.0f, 1.0f) && Within(c.b, 0.0f, 1.0f); }

}  // namespace

// A theme file as a modder writes it: read, and when its form is sound, checked. Every refusal
// says why; a theme that passes holds only values in the promised ranges, and the models can
// take their look from it.
int ThemeFile(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ThemeFileReader::Result read = ThemeFileReader::Parse(text, "fuzz");
    if (!read.ok()) {
        if (read.problems.empty()) std::abort();
        return 0;
    }
    const FileProblems problems = ThemeValidator::Validate(*read.theme);
    for (const FileProblem& p : problems) {
        if (p.field.empty() || p.reason.empty()) std::abort();
    }
    if (!problems.empty()) return 0;
    const tl::ThemeFile& t = *read.theme;
    float perKm = 0.0f;
    for (const auto& s : t.scatter) {
        if (s.farthest < s.nearest || !ThemeKinds::ScatterShapes().size()) std::abort();
        perKm += s.perKm;
    }
    if (!Colour(t.sky.zenith) || !Colour(t.land.grass) || !Colour(t.fog.colour) || !Within(t.fog.density, 0.0f, 0.01f) ||
        perKm > ThemeValidator::kMaxScatterPerKm || (t.weather && !(t.weather->amount >= 1 && t.weather->amount <= 300)))
        std::abort();
    const ThemeStyle style = ThemeStyle::From(t);
    if (style.scatter.size() != t.scatter.size() || style.sky.fogDensity != t.fog.density) std::abort();
    return 0;
}

}  // namespace tl::fuzz
