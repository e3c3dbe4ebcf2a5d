#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace tl {

// An SDL window with an OpenGL context: desktop OpenGL 3.3 core when the system has it,
// otherwise OpenGL ES 3.0 (phones, some embedded desktops). Offscreen windows use SDL's
// offscreen video driver, which needs no display (Mesa's software rasteriser draws them).
class GLWindow {
public:
    struct Options {
        std::string title = "Trackline";
        int width = 1280;
        int height = 720;
        bool offscreen = false;
        bool resizable = true;
        bool vsync = true;
        bool gles = false;  // ask for OpenGL ES 3.0 straight away (as on a phone)
    };

    // nullptr, with the reason in `error`, when no window or no context can be made.
    static std::unique_ptr<GLWindow> Create(const Options& options, std::string* error);
    ~GLWindow();
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    SDL_Window* window() const { return window_; }
    bool gles() const { return gles_; }
    bool offscreen() const { return offscreen_; }
    // "OpenGL 4.5 (Core Profile) Mesa 22.3.6 on llvmpipe (...)"
    const std::string& description() const { return description_; }
    glm::ivec2 drawableSize() const;
    void MakeCurrent();
    void Swap();
    void SetFullscreen(bool fullscreen);
    bool fullscreen() const;

private:
    GLWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool offscreen_ = false;
    std::string description_;
};

}  // namespace tl
