#pragma once

#include <string>

namespace host {

// The desktop's clipboard, the host's stand-in for the device's pasteboard: SDL's, which is there
// while the video subsystem is up (a display is open). Text only. Main thread only.
//
// Puts text on the clipboard; false, with SDL's reason in error, when there is no clipboard.
bool setClipboardText(const std::string& text, std::string& error);

}  // namespace host
