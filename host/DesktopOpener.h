#pragma once

namespace host {

class WebAddress;

// Hands an address to the desktop's opener (xdg-open), which shows it in the user's browser. The
// address's normalised text is one argument of the program, never read by a shell. The opener is not waited for;
// openers that have finished are collected at the next call. Main thread only.
bool openInDesktop(const WebAddress& address);

}  // namespace host
