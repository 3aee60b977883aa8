#include "host/Display.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace host {

bool hasDisplayServer()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

namespace {

bool chooseVideoDriver()
{
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (requested && *requested)
        return std::strcmp(requested, "offscreen") == 0;
    if (hasDisplayServer())
        return false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    return true;
}

bool initVideo(bool headless)
{
    // GLES through EGL, also under X11, so the context is the same kind as on the device.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        return true;
    std::fprintf(stderr, "host: cannot start SDL video%s: %s\n", headless ? " (offscreen)" : "", SDL_GetError());
    return false;
}

// SDL unloads the GL library with the last GL window, and the driver with it: blocks the driver keeps
// for the process's life then lose the globals that point to them, and the leak check at exit reports
// them. One more reference, taken once a window has loaded the library, keeps it loaded to the end,
// as the device's GL stays.
void keepGLLibraryLoaded()
{
    static const bool kept = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)kept;
}

}  // namespace

std::unique_ptr<Display> Display::open(const DisplayConfig& config)
{
    const bool headless = chooseVideoDriver();
    if (!initVideo(headless))
        return nullptr;

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, config.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, config.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, config.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, config.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, config.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, config.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    std::unique_ptr<Display> display(new Display());
    display->_headless = headless;
    // Resizable, so the player can make the window larger, maximise it or make it full screen.
    const Uint32 flags
        = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    display->_window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        config.width, config.height, flags);
    if (!display->_window) {
        std::fprintf(stderr, "host: cannot create the window: %s\n", SDL_GetError());
        return nullptr;
    }
    keepGLLibraryLoaded();
    display->_context = SDL_GL_CreateContext(display->_window);
    if (!display->_context) {
        std::fprintf(stderr, "host: cannot create an OpenGL ES 2.0 context: %s\n", SDL_GetError());
        return nullptr;
    }
    if (!display->makeCurrent())
        return nullptr;
    return display;
}

Display::~Display()
{
    if (_context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window)
        SDL_DestroyWindow(_window);
}

bool Display::makeCurrent()
{
    if (SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context)) == 0)
        return true;
    std::fprintf(stderr, "host: cannot make the GL context current: %s\n", SDL_GetError());
    return false;
}

void Display::swapBuffers()
{
    SDL_GL_SwapWindow(_window);
}

void Display::drawableSize(int& width, int& height) const
{
    SDL_GL_GetDrawableSize(_window, &width, &height);
}

}  // namespace host
