#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace host {

// What the GL surface is asked to have: the size in pixels and the bits per channel, depth and stencil.
struct DisplayConfig {
    int width = 800;
    int height = 480;
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    std::string title = "kite";
};

// The device's screen and GL layer: an SDL2 window with an OpenGL ES 2.0 context, or SDL's offscreen
// driver when SDL_VIDEODRIVER=offscreen is set or no display server is reachable.
class Display {
public:
    // Opens the display and makes its context current; null (with the reason logged) when it cannot.
    static std::unique_ptr<Display> open(const DisplayConfig& config);
    ~Display();

    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool makeCurrent();
    void swapBuffers();
    // Size of the drawable in pixels.
    void drawableSize(int& width, int& height) const;
    bool isHeadless() const { return _headless; }
    SDL_Window* window() const { return _window; }

private:
    Display() = default;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _headless = false;
};

// True when this process has no display server to open a window on.
bool hasDisplayServer();

}  // namespace host
