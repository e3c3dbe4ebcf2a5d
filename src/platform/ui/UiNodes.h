#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

namespace tl {

class Canvas;
class GameObject;
class Graphic;
class RectTransform;

// What each interface object carries (its rectangle, graphics and canvases), kept as the
// components wake and go, so the drawing and hit-testing walks need no type tests per
// component. Used inside the interface layer only.
class UiNodes {
public:
    struct Node {
        RectTransform* rect = nullptr;
        std::vector<Graphic*> graphics;
        std::vector<Canvas*> canvases;
        // The drawing walk's world matrix of the object and its inverse (what hit tests need),
        // kept by the walk (Canvas.cpp) while nothing they were worked out from has changed.
        struct World {
            glm::mat4 matrix{1.0f};
            glm::mat4 inverse{1.0f};
            std::uint64_t version = 0;  // 0: not worked out; else unique to this working-out
            std::uint64_t builtOn = 0;  // the parent's version (a canvas's own root: 0)
            std::uint64_t stamp = 0;    // Transform::ownStamp, or for a root Transform::Stamp()
            bool asRoot = false;
        };
        mutable World world;
    };

    static const Node* Find(const GameObject* object);
    // Moves on whenever a node gains or loses a rectangle, a graphic or a canvas.
    static std::uint64_t Version();
    static void Add(RectTransform* r);
    static void Remove(RectTransform* r);
    static void Add(Graphic* g);
    static void Remove(Graphic* g);
    static void Add(Canvas* c);
    static void Remove(Canvas* c);
};

}  // namespace tl
