#include "platform/render/gl/GLWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace tl {
namespace {

struct Attempt {
    const char* name;
    int profile;
    int major;
    int minor;
};

constexpr Attempt kAttempts[] = {
    {"OpenGL 3.3 core", SDL_GL_CONTEXT_PROFILE_CORE, 3, 3},
    {"OpenGL ES 3.0", SDL_GL_CONTEXT_PROFILE_ES, 3, 0},
};

}  // namespace

std::unique_ptr<GLWindow> GLWindow::Create(const Options& o, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
    if (o.offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::string why = std::string("SDL could not start its video system: ") + SDL_GetError();
        if (!o.offscreen) why += " (no display? run with --offscreen to draw without one, or --headless)";
        return fail(why);
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (o.offscreen && driver != "offscreen") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("SDL's offscreen video driver is not available in this SDL build");
    }
    // Without a display SDL falls back to drivers that show nothing; a window nobody can see
    // or close would run for ever.
    if (!o.offscreen && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("no display to open a window on (run with --offscreen to draw without one, or --headless)");
    }
    // Keep the GL library loaded for the rest of the process: unloading it at the last window's
    // end would unload the graphics driver with it, and the driver must outlive every mesh and
    // texture the engine still holds at exit.
    static const bool libraryPinned = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)libraryPinned;
    std::unique_ptr<GLWindow> w(new GLWindow());
    w->offscreen_ = o.offscreen;
    std::string tried;
    for (const Attempt& a : kAttempts) {
        if (o.gles && a.profile != SDL_GL_CONTEXT_PROFILE_ES) continue;
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        if (a.profile == SDL_GL_CONTEXT_PROFILE_CORE) SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // The game draws into its own framebuffers; the window needs colour only.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (o.resizable && !o.offscreen) flags |= SDL_WINDOW_RESIZABLE;
        w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
        if (!w->window_) {
            tried += std::string(tried.empty() ? "" : "; ") + a.name + ": window: " + SDL_GetError();
            continue;
        }
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (!w->context_) {
            tried += std::string(tried.empty() ? "" : "; ") + a.name + ": " + SDL_GetError();
            SDL_DestroyWindow(w->window_);
            w->window_ = nullptr;
            continue;
        }
        w->gles_ = a.profile == SDL_GL_CONTEXT_PROFILE_ES;
        break;
    }
    if (!w->context_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("no OpenGL context could be made (" + tried + ")");
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    if (!o.offscreen) {
        if (!o.vsync || SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    }
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    w->description_ = (w->gles_ ? "" : "OpenGL ") + str(GL_VERSION) + " on " + str(GL_RENDERER);
    return w;
}

GLWindow::~GLWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    // The video system stays up with the pinned library (see Create); the process's end takes both.
}

glm::ivec2 GLWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void GLWindow::MakeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }
void GLWindow::Swap() { SDL_GL_SwapWindow(window_); }

void GLWindow::SetFullscreen(bool fullscreen) {
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool GLWindow::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

}  // namespace tl
