#include <SDL.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include "app/App.h"
#include "app/AutomationDriver.h"
#include "app/AutomationRender.h"
#include "app/KeyboardDriving.h"
#include "app/Registration.h"
#include "app/StopSignal.h"
#include "app/WindowInput.h"
#include "models/InterfaceLook.h"
#include "models/LevelModels.h"
#include "platform/render/Font.h"
#include "platform/render/InterfacePainter.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GLDevice.h"
#include "platform/render/gl/GLWindow.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/sdk/DesktopReminders.h"
#include "platform/sdk/DesktopShell.h"
#include "platform/storage/Assets.h"
#include "platform/ui/Screen.h"

// Sanitizer builds check for leaks at exit; the desktop's message bus library, which SDL starts
// with a window, keeps an allocation until the process ends. It is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace tl {
namespace {

void UpdateScreenSize(const GLWindow& window) {
    const glm::ivec2 size = window.drawableSize();
    Screen::SetSize(size.x, size.y);
}

// Handles the window's own events; everything else goes to the game's input.
// Answers false when the window was closed.
bool PumpEvents(GLWindow& window) {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateScreenSize(window);
                        break;
                    // A phone pauses the game when it goes to the background; so does a
                    // minimised window.
                    case SDL_WINDOWEVENT_MINIMIZED:
                        Engine::Get().SendApplicationPause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        Engine::Get().SendApplicationPause(false);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat && !window.offscreen()) {
                    window.SetFullscreen(!window.fullscreen());
                    UpdateScreenSize(window);
                }
                break;
            default:
                break;
        }
        ForwardEventToInput(e, window.window());
    }
    return open;
}

}  // namespace

int RunWindowed(const Options& options) {
    // Touch screens send finger events; the mouse acts as a finger by itself, so neither is
    // allowed to pose as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL would turn SIGINT and SIGTERM into a quit event, which nobody reads while the
    // automation driver serves; the game's own handlers stop every loop alike.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    GLWindow::Options wo;
    wo.offscreen = options.offscreen;
    wo.width = options.width;
    wo.height = options.height;
    std::string error;
    std::unique_ptr<GLWindow> window = GLWindow::Create(wo, &error);
    if (!window) {
        std::cerr << "trackline: cannot open a window: " << error << '\n';
        App::Shutdown();
        return 3;
    }
    Log::Info("Renderer: " + window->description() + (options.offscreen ? " (offscreen)" : ""));
    UpdateScreenSize(*window);
    // Only a player's own window opens the browser and writes the clipboard; driven runs record.
    DesktopShell::SetDesktopAvailable(!options.offscreen && !options.automation);
    if (!options.offscreen && !options.automation) DesktopReminders::UseDesktop("Trackline");
    // The build and the install put the font among the assets; the font falls back on the
    // system's copy by itself.
    Font::SetSearchPaths({Assets::Folder() / "fonts"});

    GLDevice::Settings settings;
    settings.gles = window->gles();
    settings.samples = -1;  // four on graphics hardware, none on a software rasteriser
    GLWindow* w = window.get();
    if (!options.offscreen) settings.present = [w] { w->Swap(); };
    settings.drawToDefaultFramebuffer = !options.offscreen;
    Renderer& renderer = Renderer::Get();
    renderer.SetDevice(std::make_unique<GLDevice>(settings));
    // In step with the display's refresh, a frame that fits takes the whole refresh: only a
    // missed one tells the 3D view's resolution to give way.
    SDL_DisplayMode mode{};
    const bool synced = !options.offscreen && SDL_GL_GetSwapInterval() != 0;
    const int refresh = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window->window()), &mode) == 0 && mode.refresh_rate > 0
                            ? mode.refresh_rate
                            : 60;
    renderer.SetAdaptiveResolution(true, synced ? ViewScale::Display(1.0 / refresh) : ViewScale::Unpaced());
    renderer.InstallFrameHook();
    InstallInterfaceLook();
    InterfacePainter::Install();
    KeyboardDriving::Install();
    LevelModels::Enable(true);

    auto finish = [&](int code) {
        InterfacePainter::Uninstall();
        renderer.RemoveFrameHook();
        App::Shutdown();
        renderer.SetDevice(nullptr);  // while the context is still there
        window.reset();
        return code;
    };

    if (!App::LoadFirstScene(options)) return finish(2);

    if (options.offscreen) {
        if (options.automation) {
            // Exactly the headless driver, except that every frame is drawn and screenshots work.
            AutomationDriver driver(options.dt);
            return finish(App::ServeAutomation(options, driver));
        }
        // Without a display nobody watches the clock: fixed frame times, like a headless run.
        for (long long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
            if (StopSignal::Requested() || Engine::Get().quitRequested()) break;
            PumpEvents(*window);
            Engine::Get().Frame(options.dt);
        }
        return finish(StopSignal::ExitCode());
    }

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    const bool vsync = SDL_GL_GetSwapInterval() != 0;
    while (!StopSignal::Requested() && !Engine::Get().quitRequested()) {
        if (!PumpEvents(*window)) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = static_cast<double>(now - last) / frequency;
        last = now;
        Engine::Get().Frame(dt);
        if (!vsync) {
            // Without vertical sync, sleep off what is left of a 120th of a second rather
            // than spin a core drawing frames nobody can see.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
            if (spent < 1.0 / 120.0) SDL_Delay(static_cast<Uint32>((1.0 / 120.0 - spent) * 1000.0));
        }
    }
    return finish(StopSignal::ExitCode());
}

}  // namespace tl
