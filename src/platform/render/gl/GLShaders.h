#pragma once

#include <string>

namespace tl::glsl {

// One source for desktop OpenGL 3.3 core and OpenGL ES 3.0: the device puts the version line
// (and any feature defines) in front when it compiles them.
std::string VersionLine(bool gles);

extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kCopyVertex;
extern const char* const kBlitFragment;
extern const char* const kLayerVertex;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;
extern const char* const kOverlaySolidFragment;

}  // namespace tl::glsl
