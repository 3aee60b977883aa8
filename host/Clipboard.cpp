/*
 * Passes text to SDL's clipboard and copies SDL's error message on failure.
 */
#include "host/Clipboard.h"

#include <SDL.h>

namespace host {

bool setClipboardText(const std::string& text, std::string& error)
{
    if (SDL_SetClipboardText(text.c_str()) == 0)
        return true;
    error = SDL_GetError();
    return false;
}

}  // namespace host
