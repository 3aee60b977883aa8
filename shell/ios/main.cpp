// The program's entry point. Until the director and the game exist it runs a small demo of the
// engine's host: the display opens at 800x480 and clears to a slowly changing colour.
#include <SDL.h>
#include <GLES2/gl2.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "host/Display.h"
#include "kite/kite.h"

int main(int argc, char** argv)
{
    long frames = -1;  // run until the window closes
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0)
            frames = std::strtol(argv[i + 1], nullptr, 10);

    auto display = host::Display::open(host::DisplayConfig{});
    if (!display)
        return 1;
    kite::log("%s: display open%s", kite::getEngineVersion(), display->isHeadless() ? " (headless)" : "");

    for (long frame = 0; frames < 0 || frame < frames; ++frame) {
        SDL_Event event;
        bool quit = false;
        while (SDL_PollEvent(&event))
            quit |= event.type == SDL_QUIT;
        if (quit)
            break;
        const float t = frame / 60.0f;
        glClearColor(0.1f, 0.2f + 0.2f * std::sin(t), 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        display->swapBuffers();
        if (!display->isHeadless())
            SDL_Delay(16);
    }
    kite::log("%s: done", kite::getEngineVersion());
    return 0;
}
