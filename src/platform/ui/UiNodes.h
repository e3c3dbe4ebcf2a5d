#pragma once

#include <vector>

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
    };

    static const Node* Find(const GameObject* object);
    static void Add(RectTransform* r);
    static void Remove(RectTransform* r);
    static void Add(Graphic* g);
    static void Remove(Graphic* g);
    static void Add(Canvas* c);
    static void Remove(Canvas* c);
};

}  // namespace tl
