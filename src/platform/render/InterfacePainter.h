#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/ui/Rect.h"

namespace tl {

class DrawList2D;
class Font;
class Graphic;
class Texture;

// Paints the shown screen-space canvases over the scene each frame, in their drawing order:
// images (in their colour, filled to their fill amount), texts laid out in their boxes with the
// game's font, and through them every slider, toggle and button, since those are made of
// images and texts.
//
// A picture whose sprite names an image that exists (a "file://" path, or a PNG in the image
// folder) is drawn textured. Everything else is drawn as a coloured shape: a rounded box by
// default, a plain box for panels that cover the screen, or the shape chosen for its sprite or
// for its object's name (a star, a disc, an arrow, a speaker ...). Buttons get a darker lip
// under them and a soft top light, so they read as something to press. Solid shapes and text
// share the font atlas, so a whole interface usually draws in one call.
class InterfacePainter {
public:
    enum class Shape {
        Auto,         // rounded box, or a plain box when it covers the screen
        Box,          // square corners
        RoundedBox,
        Pill,         // fully rounded ends
        Disc,
        Ring,
        Star,
        Triangle,     // pointing up
        ArrowUp,
        ArrowDown,
        ArrowLeft,
        ArrowRight,
        Speaker,
        SpeakerMuted,
        Pause,
        Play,
        Lamp,         // a bulb with rays
        Camera,
        Horn,
    };

    // Adds the painter to the renderer's overlays (once). The window and the render tests call it.
    static void Install();
    static void Uninstall();
    static bool installed();

    // Paints every shown screen-space canvas into `list`.
    static void Paint(DrawList2D& list);

    // Shapes for pictures without a texture: by sprite name (exact), or by object name
    // (a prefix: "Star" matches "Star1"). An icon is drawn over the picture's own box, in a
    // light colour; a shape replaces the box.
    static void SetSpriteIcon(const std::string& sprite, Shape icon);
    static void SetNameShape(const std::string& namePrefix, Shape shape);
    static void SetNameIcon(const std::string& namePrefix, Shape icon);
    static void ClearShapes();
    // Where sprites that name no file are looked for as "<folder>/<sprite>.png".
    static void SetImageFolder(const std::filesystem::path& folder);

    // Draws one shape into a local rectangle carried to the screen by `world` (used by Paint,
    // and by anyone drawing their own pictures).
    static void DrawShape(DrawList2D& list, Shape shape, const Rect& rect, const glm::mat4& world, glm::vec4 color);
};

}  // namespace tl
