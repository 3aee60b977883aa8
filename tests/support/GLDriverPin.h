#pragma once

namespace kite::test {

// Keeps the GL driver's shared objects (Mesa's *_dri.so and libgallium) loaded until the process
// ends. Closing the window unloads the GL driver, and a block the driver allocated and keeps for
// its own life then shows up at exit as a leak with no library to name, which the suppressions for
// system libraries cannot match. Call it once a GL context exists.
void keepGLDriverLoaded();

}  // namespace kite::test
